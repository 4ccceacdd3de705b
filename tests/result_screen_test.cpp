// The result screen: it reads what the game hands over, keeps the last games and shows the
// result in the game's own font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "result/game_result.h"
#include "result/result_page.h"
#include "result/score_file.h"
#include "services/files.h"
#include "services/text.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// DATA.TXT as the game writes it at its end.
std::string handedOver(const std::string& item, float score, float level, float section) {
    TextFile f;
    f.printText(item);
    f.newLine();
    f.printNumber(score, Separator::Comma);
    f.printNumber(level, Separator::Comma);
    f.printNumber(section);
    f.newLine();
    return f.closedBytes();
}

std::string cells(const Page& page, int row, int column, int count) {
    Screen screen;
    screen.page() = page;
    std::string text;
    for (int c = column; c < column + count; ++c) text += Text::readCell(screen, row, c);
    return text;
}

TEST(ResultScreen, ReadsWhatTheGameHandsOver) {
    struct Case {
        std::string item;
        long long score;
        int level, section;
    };
    for (const Case& c :
         {Case{"PLAYER ONE", 700, 1, 3}, Case{"", 0, 1, -1}, Case{"Smith, Ann", 9999900, 12, 6}}) {
        const auto result =
            parseGameResult(handedOver(c.item, static_cast<float>(c.score),
                                       static_cast<float>(c.level), static_cast<float>(c.section)));
        ASSERT_TRUE(result) << c.item;
        // The game writes the item back unquoted, so a comma ends it there.
        const std::string name = c.item.substr(0, c.item.find(','));
        EXPECT_EQ(*result, (GameResult{name, c.score, c.level, c.section}));
    }
    // A first item that held a line end still leaves the result on the last line.
    EXPECT_EQ(parseGameResult("\"TWO\r\nLINES\"\r\n 500  2  4 \r\n\x1a")->score, 500);
    for (const char* damaged : {"", "\"NEW\"\r\n\x1a", "\"X\"\r\n 700  1 \r\n\x1a",
                                "\"X\"\r\n 700  1  3  9 \r\n\x1a", "\"X\"\r\n SEVEN 1 3\r\n\x1a"})
        EXPECT_FALSE(parseGameResult(damaged)) << damaged;
}

TEST(ResultScreen, OneLineForATerminal) {
    EXPECT_EQ(resultLine({"P", 700, 1, 3}), "Game over. Score 700, level 1, cavern section 3.");
    EXPECT_EQ(resultLine({"P", 0, 1, -1}),
              "Game over. Score 0, level 1; the cavern was not reached.");
}

TEST(ResultScreen, KeepsTheLastGamesAndRanksTheBest) {
    std::vector<GameResult> games;
    for (int i = 1; i <= 25; ++i) addGame(games, {"P" + std::to_string(i), i * 100 % 700, 1, -1});
    ASSERT_EQ(games.size(), kGamesKept);
    EXPECT_EQ(games.front().player, "P6");
    EXPECT_EQ(games.back().player, "P25");
    // 600 comes from P6, P13 and P20: the later game ranks first among equals.
    std::vector<std::string> best;
    for (const std::size_t i : bestGames(games, 3)) best.push_back(games[i].player);
    EXPECT_EQ(best, (std::vector<std::string>{"P20", "P13", "P6"}));

    const auto back = parseScores(formatScores(games) + "damaged line\n");
    EXPECT_EQ(back, games);
    EXPECT_EQ(parseScores("100 1 -1 Ann Smith\n")[0].player, "Ann Smith");
}

TEST(ResultScreen, CountsAGameOnceWhenItHasJustEnded) {
    char pattern[] = "/tmp/seaward-result-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    std::ofstream(dir / "CHK.GME") << " 1 \r\n\x1a";
    const GameResult game{"ANN", 1200, 2, 4};
    const ScoreBoard first = recordGame(dir, game);
    ASSERT_EQ(first.games, std::vector<GameResult>{game});
    EXPECT_EQ(first.thisGame, 0u);
    EXPECT_FALSE(fs::exists(dir / "CHK.GME"));
    // Looking again without a new game's CHK.GME shows the same scores.
    const ScoreBoard again = recordGame(dir, game);
    EXPECT_EQ(again.games, first.games);
    EXPECT_FALSE(again.thisGame);
    fs::remove_all(dir);
}

TEST(ResultScreen, ShowsTheResultInTheGamesFont) {
    const std::vector<GameResult> games{{"OLD", 300, 1, -1}, {"ANN", 1200, 2, 4}, {"X", 50, 1, -1}};
    const Page page = resultPage(games[1], games, 1, nullptr);
    EXPECT_EQ(cells(page, 7, 19, 3), "ANN");
    EXPECT_EQ(cells(page, 9, 24, 10), "      1200");
    EXPECT_EQ(cells(page, 11, 24, 10), "         2");
    EXPECT_EQ(cells(page, 13, 24, 10), "         4");
    // This game stands out in white at the top of the best; the others are in cyan.
    EXPECT_EQ(cells(page, 18, 7, 18), "     1200  L 2  AN");
    EXPECT_EQ(cells(page, 19, 7, 18), std::string(18, ' '));
    const Page noCavern = resultPage(games[0], games, std::nullopt, nullptr);
    EXPECT_EQ(cells(noCavern, 13, 24, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace seaward
