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
    // Built with TextFile's own printing calls, so the parser is tried on the spacing and ending
    // that class produces and not on text typed by hand.
    TextFile f;
    f.printText(item);
    f.newLine();
    f.printNumber(score, Separator::Comma);
    f.printNumber(level, Separator::Comma);
    f.printNumber(section);
    f.newLine();
    return f.closedBytes();
}

// Each text cell as the player reads it: the character and its one colour ('.' for an
// empty cell, '?' for a cell that is no character of the font in one colour).
std::pair<std::string, std::string> readPage(const Page& page) {
    // Copied into a Screen because pixels are read through it.
    Screen screen;
    screen.page() = page;
    std::string text, colours;
    // Rows and columns count from 1 and pixels from 0, so cell (1, 1) covers pixels 0 to 7 each
    // way and column 23 starts at x = 176.
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            // 0 is the background. After the loops this holds the last other colour met, or still
            // 0 if the cell is empty.
            int colour = 0;
            bool mixed = false;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int c = screen.pixel((column - 1) * 8 + x, (row - 1) * 8 + y);
                    // Must come before the assignment below: once colour has taken the value of c,
                    // the two could never differ.
                    if (c != 0 && colour != 0 && c != colour) mixed = true;
                    if (c != 0) colour = c;
                }
            // Read the cell as if it were in colour 3.
            Screen one;
            // Every pixel that is set becomes 3, whatever its colour, so one comparison with the
            // font serves cyan, magenta and white text alike.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if (screen.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) != 0)
                        one.setPixel(x, y, 3);
            const char c = Text::readCell(one, 1, 1);
            const bool blank = colour == 0;
            // An empty cell is settled first. After that, a space from readCell means the pixels
            // form no known character, so it becomes '?' and cannot be taken for an empty cell.
            text += blank ? ' ' : (mixed || c == ' ') ? '?' : c;
            // A shape outside the font still shows its colour if it has just one: the rule across
            // the page reads as '?' in the text and '1' here.
            colours += blank ? '.' : mixed ? '?' : static_cast<char>('0' + colour);
        }
        // With its line end a row takes 41 characters, so row n starts at (n - 1) * 41 in both
        // strings.
        text += '\n';
        colours += '\n';
    }
    return {text, colours};
}

TEST(ResultScreen, ReadsWhatTheGameHandsOver) {
    struct Case {
        std::string item;
        long long score;
        int level, section;
    };
    // A plain name, an empty one and one with a comma. The numbers pass through float unchanged:
    // 9999900 is below 2^24 = 16777216, up to which a float holds every whole number.
    for (const Case& c :
         {Case{"PLAYER ONE", 700, 1, 3}, Case{"", 0, 1, -1}, Case{"Smith, Ann", 9999900, 12, 6}}) {
        const auto result =
            parseGameResult(handedOver(c.item, static_cast<float>(c.score),
                                       static_cast<float>(c.level), static_cast<float>(c.section)));
        // Has to stop the test on failure, since the result is dereferenced below.
        ASSERT_TRUE(result) << c.item;
        // The game writes the item back unquoted, so a comma ends it there.
        const std::string name = c.item.substr(0, c.item.find(','));
        EXPECT_EQ(*result, (GameResult{name, c.score, c.level, c.section}));
    }
    // A first item that held a line end still leaves the result on the last line.
    EXPECT_EQ(parseGameResult("\"TWO\r\nLINES\"\r\n 500  2  4 \r\n\x1a")->score, 500);
    // A result alone, without the name line before it, is no game's hand-over.
    for (const char* damaged :
         {"", "\"NEW\"\r\n\x1a", " 700  1  3 \r\n\x1a", "\"X\"\r\n 700  1 \r\n\x1a",
          "\"X\"\r\n 700  1  3  9 \r\n\x1a", "\"X\"\r\n SEVEN 1 3\r\n\x1a"})
        EXPECT_FALSE(parseGameResult(damaged)) << damaged;
}

TEST(ResultScreen, OneLineForATerminal) {
    // Sections count from 0, so 3 is the fourth stretch, while the level is printed as it stands.
    EXPECT_EQ(resultLine({"P", 3000, 1, 3}),
              "Game over. Score 3000, level 1. Reached the cavern, fourth stretch.");
    EXPECT_EQ(resultLine({"P", 0, 1, -1}),
              "Game over. Score 0, level 1. The cavern was not reached.");
}

TEST(ResultScreen, SaysWhereTheDiveGotTo) {
    // Sections 0 to 6 are named first to seventh. From 7 on the text falls back to a number, still
    // counted from one: 7 gives "stretch number 8". The value -1 stands for a dive that never got
    // to the cavern.
    const std::pair<int, const char*> cases[] = {
        {-1, "The cavern was not reached"},         {0, "Reached the cavern, first stretch"},
        {1, "Reached the cavern, second stretch"},  {4, "Reached the cavern, fifth stretch"},
        {5, "Reached the cavern, sixth stretch"},   {6, "Reached the cavern, seventh stretch"},
        {7, "Reached the cavern, stretch number 8"}};
    for (const auto& [section, words] : cases)
        EXPECT_EQ(diveWords({"", 0, 1, section}), words) << section;
    // No games, no index of this game and no replays: the page must still form its upper part from
    // the result alone.
    const auto [text, colours] = readPage(resultPage({"P", 0, 1, -1}, {}, std::nullopt, nullptr));
    // Offset 11 * 41 = 451 is the start of row 12. The sentence has 26 characters, which leaves 7
    // blanks on each side of the 40 columns.
    EXPECT_EQ(text.substr(11 * 41, 41), "       The cavern was not reached       \n");
}

TEST(ResultScreen, KeepsTheLastGamesAndRanksTheBest) {
    std::vector<GameResult> games;
    // Scores run 100, 200 up to 600, then 0, and start over every seven games: P13 gets 1300 % 700
    // = 600, so equal scores are certain to occur.
    for (int i = 1; i <= 25; ++i) addGame(games, {"P" + std::to_string(i), i * 100 % 700, 1, -1});
    // Of 25 games the five oldest have dropped out at the front, and P6 is now the first.
    ASSERT_EQ(games.size(), kGamesKept);
    EXPECT_EQ(games.front().player, "P6");
    EXPECT_EQ(games.back().player, "P25");
    // 600 comes from P6, P13 and P20: the later game ranks first among equals.
    std::vector<std::string> best;
    // bestGames gives positions in games and not copies of them, which lets a caller tell this
    // game's entry from another with the same name and score.
    for (const std::size_t i : bestGames(games, 3)) best.push_back(games[i].player);
    EXPECT_EQ(best, (std::vector<std::string>{"P20", "P13", "P6"}));

    // A line that cannot be read is skipped and costs none of the good lines before it; the rest
    // comes back equal and in the same order.
    const auto back = parseScores(formatScores(games) + "damaged line\n");
    EXPECT_EQ(back, games);
    // The name is all that follows the third number, so blanks inside it survive.
    EXPECT_EQ(parseScores("100 1 -1 Ann Smith\n")[0].player, "Ann Smith");
}

TEST(ResultScreen, CountsAGameOnceWhenItHasJustEnded) {
    // mkdtemp writes the folder's real name over the Xs, so this must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/seaward-result-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    // Marks the game as just ended; without this file recordGame adds nothing, as the second call
    // below shows.
    std::ofstream(dir / "CHK.GME") << " 1 \r\n\x1a";
    const GameResult game{"ANN", 15500, 2, 4};
    const ScoreBoard first = recordGame(dir, game);
    ASSERT_EQ(first.games, std::vector<GameResult>{game});
    // The position of the new game in games, here the only entry.
    EXPECT_EQ(first.thisGame, 0u);
    EXPECT_FALSE(fs::exists(dir / "CHK.GME"));
    // Looking again without a new game's CHK.GME shows the same scores.
    const ScoreBoard again = recordGame(dir, game);
    EXPECT_EQ(again.games, first.games);
    // Empty, because nothing was added this time, though the same result is in the list.
    EXPECT_FALSE(again.thisGame);
    fs::remove_all(dir);
}

TEST(ResultScreen, ShowsTheResultInTheGamesFont) {
    // Oldest first, with ANN and Zoe equal at 15500. Zoe played later and so ranks above ANN.
    const std::vector<GameResult> games{
        {"OLD", 300, 1, -1}, {"ANN", 15500, 2, 4}, {"X", 500, 1, -1}, {"Zoe", 15500, 2, 5}};
    // The 1 is ANN's position in games, not a rank: the page lists her second and marks that line.
    const Page page = resultPage(games[1], games, 1, nullptr);
    const auto [text, colours] = readPage(page);
    // Every cell: the text, then the colours (1 cyan, 2 magenta, 3 white; '?' the rule).
    EXPECT_EQ(text,
              "                                        \n"
              "           G A M E   O V E R            \n"
              "                                        \n"
              "                                        \n"
              "????????????????????????????????????????\n"
              "                                        \n"
              "                  ANN                   \n"
              "                                        \n"
              "       SCORE                15500       \n"
              "       LEVEL                    2       \n"
              "                                        \n"
              "   Reached the cavern, fifth stretch    \n"
              "                                        \n"
              "         BEST OF THE LAST GAMES         \n"
              "          15500  L 2  Zoe               \n"
              "     >    15500  L 2  ANN               \n"
              "            500  L 1  X                 \n"
              "            300  L 1  OLD               \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "    ENTER  PLAY AGAIN      ESC  QUIT    \n");
    // Blanks between characters have no pixels, so "L 2" reads as "1.1" or "3.3". Labels and other
    // games are cyan, headings magenta; this game's line is white, with its arrow in magenta.
    EXPECT_EQ(colours,
              "........................................\n"
              "...........2.2.2.2...2.2.2.2............\n"
              "........................................\n"
              "........................................\n"
              "1111111111111111111111111111111111111111\n"
              "........................................\n"
              "..................333...................\n"
              "........................................\n"
              ".......11111................33333.......\n"
              ".......11111....................3.......\n"
              "........................................\n"
              "...1111111.111.1111111.11111.1111111....\n"
              "........................................\n"
              ".........2222.22.222.2222.22222.........\n"
              "..........11111..1.1..111...............\n"
              ".....2....33333..3.3..333...............\n"
              "............111..1.1..1.................\n"
              "............111..1.1..111...............\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              "....11111..1111.11111......111..1111....\n");
}

// The best replays to watch, the chosen one marked; the keys say W watches.
TEST(ResultScreen, ListsTheBestReplaysToWatch) {
    // A single game, so the list of games takes one line and the replays below it still start at
    // row 21.
    const std::vector<GameResult> games{{"ANN", 3000, 1, 3}};
    // Four entries for three lines: the last is left out. They appear in the order given, not
    // sorted by score, so 3000 stands above 10500.
    const std::vector<ReplayEntry> replays{{"a.txt", "2026-12-24-090500", 3000, 1},
                                           {"b.txt", "2026-12-25-153000-2", 10500, 2},
                                           {"c.txt", "2026-12-23-000000", 0, 1},
                                           {"d.txt", "2026-12-22-000000", 0, 1}};
    // The 0 marks this game among the games and the final 1 the chosen replay, each with its own
    // arrow. Giving replays also changes the bottom line, which now offers W.
    const Page page = resultPage(games[0], games, 0, nullptr, replays, 1);
    const auto [text, colours] = readPage(page);
    // Every cell: the text, then the colours (1 cyan, 2 magenta, 3 white; '?' the rule).
    EXPECT_EQ(text,
              "                                        \n"
              "           G A M E   O V E R            \n"
              "                                        \n"
              "                                        \n"
              "????????????????????????????????????????\n"
              "                                        \n"
              "                  ANN                   \n"
              "                                        \n"
              "       SCORE                 3000       \n"
              "       LEVEL                    1       \n"
              "                                        \n"
              "   Reached the cavern, fourth stretch   \n"
              "                                        \n"
              "         BEST OF THE LAST GAMES         \n"
              "     >     3000  L 1  ANN               \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "                                        \n"
              "         BEST REPLAYS TO WATCH          \n"
              "           3000  L 1  2026-12-24 09:05  \n"
              "     >    10500  L 2  2026-12-25 15:30  \n"
              "              0  L 1  2026-12-23 00:00  \n"
              "     ENTER PLAY  W WATCH  ESC QUIT      \n");
    // The chosen replay is white like this game's line above. In the time column the colon is a
    // character too, so 09:05 gives five coloured cells.
    EXPECT_EQ(colours,
              "........................................\n"
              "...........2.2.2.2...2.2.2.2............\n"
              "........................................\n"
              "........................................\n"
              "1111111111111111111111111111111111111111\n"
              "........................................\n"
              "..................333...................\n"
              "........................................\n"
              ".......11111.................3333.......\n"
              ".......11111....................3.......\n"
              "........................................\n"
              "...1111111.111.1111111.111111.1111111...\n"
              "........................................\n"
              ".........2222.22.222.2222.22222.........\n"
              ".....2.....3333..3.3..333...............\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              "........................................\n"
              ".........2222.2222222.22.22222..........\n"
              "...........1111..1.1..1111111111.11111..\n"
              ".....2....33333..3.3..3333333333.33333..\n"
              "..............1..1.1..1111111111.11111..\n"
              ".....11111.1111..1.11111..111.1111......\n");
}

// A replay whose claim --verify confirms carries a star, and the heading says what it means.
TEST(ResultScreen, MarksTheReplaysThatVerify) {
    const std::vector<GameResult> games{{"ANN", 3000, 1, 3}};
    const std::vector<ReplayEntry> replays{{"a.txt", "2026-12-24-090500", 3000, 1},
                                           {"b.txt", "2026-12-25-153000-2", 10500, 2},
                                           {"c.txt", "2026-12-23-000000", 0, 1}};
    // Only the flags differ between calls, so any difference in the rows comes from them.
    const auto rows = [&](const std::vector<bool>& verified) {
        const std::string text =
            readPage(resultPage(games[0], games, 0, nullptr, replays, 1, verified)).first;
        std::vector<std::string> lines;
        // Each row, the last included, ends with a line end, so the search yields all 25 and then
        // stops.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1)
            lines.push_back(text.substr(at, end - at));
        // Positions 20 to 23 are rows 21 to 24 of the screen: the heading and the three replays.
        return std::vector<std::string>(lines.begin() + 20, lines.begin() + 24);
    };
    // Flag i belongs to replay i. The star stands in column 5 and the arrow in column 6, so a
    // replay both chosen and verified has room for both.
    EXPECT_EQ(rows({true, false, true}),
              (std::vector<std::string>{"   BEST REPLAYS TO WATCH  * VERIFIED    ",
                                        "    *      3000  L 1  2026-12-24 09:05  ",
                                        "     >    10500  L 2  2026-12-25 15:30  ",
                                        "    *         0  L 1  2026-12-23 00:00  "}));
    // With no replay verified, the page looks as if no flags were given: no star, and no word of
    // it in the heading.
    EXPECT_EQ(rows({false, false, false}), rows({}));
    EXPECT_EQ(rows({})[0], "         BEST REPLAYS TO WATCH          ");
}

// Whatever the player named themselves, the page shows it to the last column and no further,
// in every cell, and what the font has not as '?'.
TEST(ResultScreen, ANameAsWideAsTheScreenReachesItsLastColumn) {
    // Six characters more than a row holds, and without blanks, so every cell up to the edge must
    // be filled.
    const std::string wide = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij";  // 46
    // The second name has a tab and the byte 0x7F, neither of which the font can draw.
    const std::vector<GameResult> games{{wide, 9'999'900, 99, 6}, {"T\tAB\x7f", 100, 1, -1}};
    const auto [text, colours] = readPage(resultPage(games[0], games, 0, nullptr));
    // Takes row n, counted from 1, without its line end; n = 7 starts at 6 * 41 = 246.
    const auto row = [](const std::string& page, int n) {
        return page.substr(static_cast<std::size_t>(n - 1) * (kTextColumns + 1), kTextColumns);
    };
    EXPECT_EQ(row(text, 7), wide.substr(0, 40));
    EXPECT_EQ(row(colours, 7), std::string(40, '3'));
    // Numbers are set against the right, ending in column 33, so a longer score grows to the left.
    EXPECT_EQ(row(text, 9), "       SCORE              9999900       ");
    EXPECT_EQ(row(text, 10), "       LEVEL                   99       ");
    // These 35 characters leave 5 blanks, an odd number: 2 go to the left and 3 to the right.
    EXPECT_EQ(row(text, 12), "  Reached the cavern, seventh stretch   ");
    // The list's name starts at column 23 and is cut at the screen's edge.
    EXPECT_EQ(row(text, 15), "     >  9999900  L99  ABCDEFGHIJKLMNOPQR");
    // A two-digit level fills the gap seen in "L 1", so "L99" gives three coloured cells. The 18
    // cells from column 23 to 40 hold the letters A to R.
    EXPECT_EQ(row(colours, 15), ".....2..3333333..333..333333333333333333");
    // Each character the font lacks turns into one '?', so the letters around it keep their
    // places.
    EXPECT_EQ(row(text, 16), "            100  L 1  T?AB?             ");
}

}  // namespace
}  // namespace seaward
