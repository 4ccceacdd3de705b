// The scores the result program keeps: only numbers a game can end with, every game counted
// once, and a file it cannot read or that was damaged never taken for "no games yet".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "result/game_result.h"
#include "result/score_file.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Checks the code behind the kept scores, from single numbers up to a whole folder. whyNotAGame
// judges a result, readScores and formatScoresFile turn lists of games into text and back, and
// readHandOver reads the finished game from DATA.TXT. recordGame adds that game to SCORES.TXT when
// a CHK.GME is present and then takes CHK.GME away. Because it may be stopped between those two
// steps, a note in SCORES.TXT and a second link to the counted CHK.GME let the next run tell a
// counted game from a new one.
TEST(ResultScores, KeepsOnlyNumbersAGameCanEndWith) {
    struct Case {
        GameResult game;
        bool valid;
    };
    // Several rows stand in pairs on either side of a limit. At level 1 with cavern section 5, a
    // score of 7500 passes and 7400 does not; at level 2 with section 0 the limit is 10500, and
    // with section 2 it is 12000. The lowest 64-bit value is written as a subtraction because its
    // digits alone do not fit a long long before the minus sign applies.
    const Case cases[] = {
        {{"", 0, 1, -1}, true},
        {{"", -100, 1, -1}, false},
        {{"", 100, 1, -1}, true},
        {{"", 150, 1, -1}, false},
        {{"", 9'999'900, 1, -1}, true},
        {{"", 12'345'680, 1, -1}, true},  // printed to seven digits from ten million on
        {{"", kHighestScore, 1, -1}, true},
        {{"", kHighestScore + 1, 1, -1}, false},
        {{"", -9'223'372'036'854'775'807 - 1, 1, -1}, false},
        {{"", 0, 0, -1}, false},
        {{"", 0, 2, -1}, false},  // a level rises only in the cavern
        {{"", 0, -1, 0}, false},
        {{"", kHighestScore, kHighestLevel, 0}, true},
        {{"", kHighestScore, kHighestLevel + 1, 0}, false},
        {{"", 0, 1, -2}, false},
        {{"", 0, 1, 0}, true},
        {{"", 7'500, 1, 5}, true},  // five visits, each on a target not yet hit
        {{"", 7'400, 1, 5}, false},
        {{"", 15'000, 1, 6}, false},
        {{"", 10'500, 2, 0}, true},  // a whole level of six targets
        {{"", 10'400, 2, 0}, false},
        {{"", 12'000, 2, 2}, true},
        {{"", 11'900, 2, 2}, false},
    };
    // whyNotAGame gives the reason as text, and no value means the game is possible.
    for (const Case& c : cases)
        EXPECT_EQ(!whyNotAGame(c.game), c.valid)
            << c.game.score << " " << c.game.level << " " << c.game.caveSection;
    // The reason names neither file nor line, so readScores can put a line number in front of it
    // and readHandOver the path of DATA.TXT.
    EXPECT_EQ(*whyNotAGame({"", 150, 1, -1}), "score 150 is not made of a game's points");
}

TEST(ResultScores, ReadsEachLineAsAGameOrSaysWhyNot) {
    const ScoresRead read = readScores(
        "# counted CHK.GME 1 2 6 3\n"
        "700 1 -1 ANN SMITH\n"
        "-9223372036854775808 1 -1 HUGE\r\n"
        "\n"
        "99999999999999999999 1 -1 OVER\n"
        "300 1 -1\n"
        "damaged line\n"
        "300 1 -1X\n"
        "400 1 0   SPACED\r\n" +
        std::string("500 1 -1 ") + std::string(kLongestName + 1, 'N') + "\n" +
        "600 7 -1 LEVEL\n"
        "100 1 -1 " +
        std::string(kLongestName, 'L'));
    // A missing name is allowed and reads as empty. The extra spaces before SPACED and the \r
    // after it are dropped, and a name of exactly kLongestName characters still passes.
    ASSERT_EQ(read.games, (std::vector<GameResult>{{"ANN SMITH", 700, 1, -1},
                                                   {"", 300, 1, -1},
                                                   {"SPACED", 400, 1, 0},
                                                   {std::string(kLongestName, 'L'), 100, 1, -1}}));
    EXPECT_EQ(read.problems, (std::vector<std::string>{
                                 "line 3: score -9223372036854775808 is beyond any a game reaches",
                                 "line 5: not a game's score, level and cavern section",
                                 "line 7: not a game's score, level and cavern section",
                                 "line 8: not a game's score, level and cavern section",
                                 "line 10: a name longer than any the game hands over",
                                 "line 11: level 7 without reaching the cavern"}));
    // What it writes, it reads back the same, the note of the CHK.GME counted included.
    const std::vector<GameResult> games{{"A\r\nB", 700, 1, -1}, {"C", 0, 1, 0}};
    const FileIdentity id{2049, 1234567, 6, 1'703'512'345'123'456'789};
    // The \r and \n inside the first name each become a space, giving A, two spaces and B. Written
    // as they are, they would split one game over two lines.
    const std::string text = formatScoresFile(games, id);
    EXPECT_EQ(text,
              "# counted CHK.GME 2049 1234567 6 1703512345123456789\n700 1 -1 A  B\n0 1 0 C\n");
    EXPECT_EQ(countedCheck(text), id);
    EXPECT_TRUE(readScores(text).problems.empty());
    // Without an identity there is no note line, and the text is just the games.
    EXPECT_EQ(formatScoresFile(games, std::nullopt), formatScores(games));
    // Only the last kGamesKept games count, from one more on.
    std::string many;
    // The scores rise by 100 from 100, one line more than is kept. The oldest game drops out, so
    // the list starts at 200.
    for (std::size_t i = 1; i <= kGamesKept + 1; ++i) many += std::to_string(i * 100) + " 1 -1 P\n";
    const ScoresRead last = readScores(many);
    ASSERT_EQ(last.games.size(), kGamesKept);
    EXPECT_EQ(last.games.front().score, 200);
    EXPECT_EQ(last.games.back().score, 100 * static_cast<long long>(kGamesKept + 1));
    // A note needs exactly four numbers after the file name; with three or five it is not taken
    // for one.
    for (const char* noNote :
         {"700 1 -1 A\n", "# counted CHK.GME 1 2 3\n", "# counted CHK.GME 1 2 3 4 5\n"})
        EXPECT_FALSE(countedCheck(noNote)) << noNote;
}

TEST(ResultScores, ReadsTheHandOverAndNamesDataTxtWhenItCannot) {
    const test::TempFolder temp("seaward-handover");
    const fs::path& dir = temp.path();
    struct Case {
        std::string bytes;
        std::string message;  // empty: read
    };
    const fs::path data = dir / "DATA.TXT";
    // The score may be in exponent form: 1.234568E+07 reads as 12345680. 9.5E+18 lies just above
    // the largest signed 64-bit value, about 9.22E+18, so it is refused as no result, while
    // -9223372036854775808 still fits and gets the message about its size.
    const Case cases[] = {
        {"\"ANN\"\r\n 700           1            -1 \r\n\x1a", ""},
        {"\"ANN\"\r\n 1.234568E+07  3             2 \r\n\x1a", ""},
        {"\"ANN\"\r\n 750           1            -1 \r\n\x1a",
         data.string() + ": score 750 is not made of a game's points"},
        {"\"ANN\"\r\n-9223372036854775808 1 -1\r\n\x1a",
         data.string() + ": score -9223372036854775808 is beyond any a game reaches"},
        {"\"ANN\"\r\n 1E+30  1 -1\r\n\x1a",
         data.string() + ": no result of a game on its last line"},
        {"\"ANN\"\r\n 9.5E+18  1 -1\r\n\x1a",
         data.string() + ": no result of a game on its last line"},
        {"\"ANN\"\r\n 700  1  9 \r\n\x1a",
         data.string() + ": cavern section 9 is not one of the cavern's"},
        {"\"ANN\"\r\n\x1a", data.string() + ": no result of a game on its last line"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before readHandOver opens it.
        std::ofstream(data, std::ios::binary | std::ios::trunc) << c.bytes;
        const HandOverRead read = readHandOver(dir);
        EXPECT_EQ(read.message, c.message) << c.bytes;
        EXPECT_EQ(read.game.has_value(), c.message.empty()) << c.bytes;
    }
    // The last case left a file with nothing but the name line, so there is still no game to
    // return.
    EXPECT_EQ(readHandOver(dir).game, std::nullopt);
    std::ofstream(data, std::ios::binary | std::ios::trunc)
        << "\"ANN\"\r\n 1.234568E+07  3  2 \r\n\x1a";
    EXPECT_EQ(readHandOver(dir).game, (GameResult{"ANN", 12'345'680, 3, 2}));
    fs::remove(data);
    EXPECT_EQ(readHandOver(dir).message, data.string() + ": File not found");
}

// Plays the part of the game and of earlier runs: it writes the folder's files directly, so a test
// can set up the state an interrupted run would have left before it calls recordGame.
class ResultScoresFolder : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = temp_.path(); }
    void write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read(const char* name) { return test::readWholeFile(dir_ / name); }
    // CHK.GME as a game leaves it: a new file each game.
    void gameEnded() {
        // Overwriting CHK.GME in place would keep its inode. Renaming a newly written file over it
        // puts a different file under the name, which is how recordGame can tell a new game from
        // the counted one.
        write(".CHK.GME.new", " 1 \r\n\x1a");
        fs::rename(dir_ / ".CHK.GME.new", dir_ / "CHK.GME");
    }
    test::TempFolder temp_{"seaward-scores"};
    fs::path dir_;
};

TEST_F(ResultScoresFolder, CountsEachGameOnceEvenWhenStoppedBeforeCHKGMEIsGone) {
    const GameResult first{"ANN", 700, 1, -1}, second{"BOB", 3000, 1, 3};
    gameEnded();
    const ScoreBoard counted = recordGame(dir_, first);
    EXPECT_EQ(counted.games, std::vector<GameResult>{first});
    // thisGame is the position of the finished game in games, here 0 because it is the first one.
    EXPECT_EQ(counted.thisGame, 0u);
    EXPECT_TRUE(counted.messages.empty());
    EXPECT_FALSE(fs::exists(dir_ / "CHK.GME"));

    // A run stopped after writing SCORES.TXT, before taking CHK.GME away.
    gameEnded();
    // The identity is taken from the CHK.GME now in the folder, so the note written next says that
    // this very file was counted.
    const FileIdentity id = readFolderFile(dir_, "CHK.GME", 64).identity;
    write("SCORES.TXT", formatScoresFile({first, second}, id));
    // The hard link is the second half of the evidence: it is another name for the same file, so
    // it proves what the note alone can't.
    fs::create_hard_link(dir_ / "CHK.GME", dir_ / kCountedCheckFile);
    const ScoreBoard again = recordGame(dir_, second);
    // The second game is in the list once, not twice, and is still marked as this game at position
    // 1. The leftover CHK.GME and the extra link are cleared away.
    EXPECT_EQ(again.games, (std::vector<GameResult>{first, second}));
    EXPECT_EQ(again.thisGame, 1u);
    EXPECT_FALSE(fs::exists(dir_ / "CHK.GME"));
    EXPECT_EQ(read("SCORES.TXT"), formatScoresFile({first, second}, id));
    EXPECT_FALSE(fs::exists(dir_ / kCountedCheckFile));

    // The next game's CHK.GME on the counted one's inode, within the same tick of the clock:
    // the same identity as the note, but not the file counted.
    gameEnded();
    write("SCORES.TXT",
          formatScoresFile({first, second}, readFolderFile(dir_, "CHK.GME", 64).identity));
    // The note matches this CHK.GME but there is no link to confirm it, so the game counts and
    // first appears a second time. Trusting the note alone would lose a real game.
    EXPECT_EQ(recordGame(dir_, first).games, (std::vector<GameResult>{first, second, first}));

    // No CHK.GME: nothing counted, nothing marked as this game's.
    const ScoreBoard look = recordGame(dir_, second);
    EXPECT_EQ(look.games, (std::vector<GameResult>{first, second, first}));
    EXPECT_FALSE(look.thisGame);
    // The next game's CHK.GME is another file, so it counts.
    gameEnded();
    // Three games were kept before, so a fourth shows that this one was added.
    EXPECT_EQ(recordGame(dir_, second).games.size(), 4u);
}

// That a CHK.GME is there says a game has ended, whatever it holds.
TEST_F(ResultScoresFolder, ACheckOfAnySizeCountsTheGame) {
    // The content is far longer than the usual few bytes and holds no number, yet the game must be
    // counted and the file removed.
    write("CHK.GME", std::string(100'000, ' '));
    const ScoreBoard board = recordGame(dir_, {"ANN", 700, 1, -1});
    EXPECT_EQ(board.games, (std::vector<GameResult>{{"ANN", 700, 1, -1}}));
    EXPECT_EQ(board.thisGame, 0u);
    EXPECT_TRUE(board.messages.empty());
    EXPECT_FALSE(fs::exists(dir_ / "CHK.GME"));
    EXPECT_EQ(readScores(read("SCORES.TXT")).games, board.games);
}

TEST_F(ResultScoresFolder, ReadsTheOldFileWithoutANote) {
    write("SCORES.TXT", "700 1 -1 OLD ONE\n0 1 -1 OLD TWO\n");
    gameEnded();
    const ScoreBoard board = recordGame(dir_, {"NEW", 100, 1, -1});
    EXPECT_EQ(board.games,
              (std::vector<GameResult>{
                  {"OLD ONE", 700, 1, -1}, {"OLD TWO", 0, 1, -1}, {"NEW", 100, 1, -1}}));
    EXPECT_TRUE(board.messages.empty());
    // The first line is the note, whose numbers differ from run to run, so the comparison starts
    // after the first line break.
    EXPECT_EQ(read("SCORES.TXT").substr(read("SCORES.TXT").find('\n') + 1),
              "700 1 -1 OLD ONE\n0 1 -1 OLD TWO\n100 1 -1 NEW\n");
}

TEST_F(ResultScoresFolder, KeepsADamagedFileBeforeWritingACleanOne) {
    const std::string damaged = "700 1 -1 ANN\n-5 1 -1 NONSENSE\n\x01\x02garbage\n";
    write("SCORES.TXT", damaged);
    const fs::path scores = dir_ / "SCORES.TXT";
    // Without a game to count, nothing is written.
    const ScoreBoard look = recordGame(dir_, {"NEW", 100, 1, -1});
    // The good line is still shown, and the two bad ones are reported with their line numbers and
    // left out of the list.
    EXPECT_EQ(look.games, (std::vector<GameResult>{{"ANN", 700, 1, -1}}));
    EXPECT_EQ(look.messages,
              (std::vector<std::string>{
                  scores.string() + ": line 2: score -5 is beyond any a game reaches, passed over",
                  scores.string() +
                      ": line 3: not a game's score, level and cavern section, passed over"}));
    EXPECT_EQ(read("SCORES.TXT"), damaged);
    EXPECT_FALSE(fs::exists(dir_ / "SCORES.TXT.bad"));

    gameEnded();
    const ScoreBoard board = recordGame(dir_, {"NEW", 100, 1, -1});
    // Now that there is a game to count, the file is rewritten with the one good old line and the
    // new game.
    EXPECT_EQ(board.games, (std::vector<GameResult>{{"ANN", 700, 1, -1}, {"NEW", 100, 1, -1}}));
    // The messages about single lines come first, so the one about the kept copy is last.
    EXPECT_EQ(board.messages.back(), scores.string() + ": kept as " +
                                         (dir_ / "SCORES.TXT.bad").string() +
                                         " before a clean one is written");
    // The copy matches the damaged file byte for byte, bad lines included, so nothing is lost by
    // the rewrite.
    EXPECT_EQ(read("SCORES.TXT.bad"), damaged);
    EXPECT_TRUE(readScores(read("SCORES.TXT")).problems.empty());
    EXPECT_FALSE(fs::exists(dir_ / "CHK.GME"));
}

TEST_F(ResultScoresFolder, LeavesWhatItCannotReadAndNeverCountsACheckThatIsNoFile) {
    const fs::path scores = dir_ / "SCORES.TXT", check = dir_ / "CHK.GME";
    struct Case {
        std::function<void()> plant;
        std::string message;
        // True when the case puts its own thing at CHK.GME. gameEnded must then be skipped,
        // because the name would already be taken.
        bool plantsCheck;
    };
    // The first two cases block SCORES.TXT, the other three CHK.GME. A fifo must be recognised
    // without waiting for a writer, and the device link without reading its endless data.
    const Case cases[] = {
        {[&] { fs::create_directory(scores); },
         scores.string() + ": not a regular file; the scores are left as they are", false},
        {[&] { ::mkfifo(scores.c_str(), 0644); },
         scores.string() + ": not a regular file; the scores are left as they are", false},
        {[&] { fs::create_directories(check / "inside"); },
         check.string() + ": not a regular file; no game counted", true},
        {[&] { ::mkfifo(check.c_str(), 0644); },
         check.string() + ": not a regular file; no game counted", true},
        {[&] { fs::create_symlink("/dev/zero", check); },
         check.string() + ": not a regular file; no game counted", true},
    };
    for (const Case& c : cases) {
        // Both names are cleared because the previous case may have left a folder, a fifo or a
        // link there.
        fs::remove_all(scores);
        fs::remove_all(check);
        if (!c.plantsCheck) gameEnded();
        c.plant();
        const ScoreBoard board = recordGame(dir_, {"NEW", 100, 1, -1});
        EXPECT_TRUE(board.games.empty()) << c.message;
        // Comparing the whole list means one message and no others: one obstacle must not bring
        // further complaints.
        EXPECT_EQ(board.messages, std::vector<std::string>{c.message});
        // symlink_status looks at the link itself and not at its target. CHK.GME has to remain in
        // all five cases, since no game was counted in them.
        EXPECT_TRUE(fs::exists(fs::symlink_status(check))) << c.message;
    }
}

}  // namespace
}  // namespace seaward
