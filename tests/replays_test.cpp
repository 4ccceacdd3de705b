// The replays kept in the player's folder: named for their game, the newest and the best kept.
#include "frontend/common/replays.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace seaward {
namespace {

// Checks how finished games are kept as replay files: the name that carries a game's date, score
// and level, the order they are listed and ranked in, and which ones pruning leaves. The folder
// tests work under a fresh temporary root, and folder is the path replaysFolder derives from it.
// That path is not created here, so a test can also start with no folder, and teardown removes the
// whole root with what was saved.
class ReplaysFolder : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "seaward-replays-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the buffer it is given, which is why pattern is a
        // writable string and not a literal.
        root = ::mkdtemp(pattern.data());
        folder = replaysFolder(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root, folder;
};

TEST(ReplayNames, CarryTheDateScoreAndLevelAndReadBack) {
    EXPECT_EQ(replayFileName("2026-12-25-153000", 1200, 2),
              "seaward-2026-12-25-153000-score-1200-level-2.txt");
    // A second suffix such as -3 belongs to the stamp, and the directory in front of the name is
    // ignored.
    const auto entry = parseReplayName("/x/seaward-2026-12-25-153000-3-score-0-level-11.txt");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->stamp, "2026-12-25-153000-3");
    EXPECT_EQ(entry->score, 0);
    EXPECT_EQ(entry->level, 11);
    // Near misses, most of them one detail away from a good name: a time of four digits, a score
    // of -1, a suffix of 0, an empty level, a trailing ~.
    for (const char* other : {"seaward-2026-12-25-153000-score-12-level-2.png",
                              "seaward-2026-12-25-1530-score-12-level-2.txt",
                              "seaward-2026-12-25-153000-score--1-level-2.txt",
                              "seaward-2026-12-25-153000-0-score-1-level-2.txt", "keys.txt",
                              "seaward-2026-12-25-153000--score-1-level-2.txt",
                              "seaward-2026-12-25-153000-score-1-level-.txt",
                              "seaward-2026-12-25-153000-score-1x-level-2.txt",
                              "seaward-20261225-1530000-score-1-level-2.txt",
                              "seaward-2026-12-25x153000-score-1-level-2.txt",
                              "seaward-2026-12-25-153000-1234567-score-1-level-2.txt",
                              "seaward-2026-12-25-153000-score-1-level-2.txt~"})
        EXPECT_FALSE(parseReplayName(other)) << other;
}

TEST_F(ReplaysFolder, TheNewestFiftyAndTheBestTenAreKept) {
    // Seventy games a minute apart, the score rising, but three old ones better than all.
    const std::time_t start = 1800000000;
    // Games 3, 5 and 7 score 100003, 100005 and 100007, while the others run from 0 to 690 in
    // tens, so no two scores are equal.
    const auto scoreOf = [](int i) { return i == 3 || i == 5 || i == 7 ? 100000LL + i : i * 10LL; };
    for (int i = 0; i < 70; ++i) saveReplay(folder, "1 Q\n", scoreOf(i), 1 + i % 3, start + 60 * i);
    // A player's own file in the folder is never touched.
    std::ofstream(folder / "notes.txt") << "mine";
    pruneReplays(folder);
    const auto kept = listReplays(folder);
    // The 50 newest (games 20 to 69) and, of the older, the three among the best ten.
    ASSERT_EQ(kept.size(), 53u);
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_EQ(kept.front().score, scoreOf(69));
    // The list runs from newest to oldest, so index 49 is game 69 - 49 = 20.
    EXPECT_EQ(kept[49].score, scoreOf(20));
    EXPECT_EQ(kept.back().score, scoreOf(3));
    const auto best = bestReplays(folder, kBestReplaysKept);
    ASSERT_EQ(best.size(), 10u);
    EXPECT_EQ(best[0].score, scoreOf(7));
    EXPECT_EQ(best[2].score, scoreOf(3));
    for (std::size_t i = 0; i + 1 < best.size(); ++i) EXPECT_GT(best[i].score, best[i + 1].score);
    // After games 7, 5 and 3 come the seven best recent ones, 69 down to 63, which makes ten.
    EXPECT_EQ(best.back().score, scoreOf(63));
}

TEST_F(ReplaysFolder, GamesOfOneSecondGetTheirOwnNamesAndTiesGoToTheOlder) {
    const std::time_t when = 1800000000;
    const fs::path a = saveReplay(folder, "1 Q\n", 500, 1, when);
    const fs::path b = saveReplay(folder, "2 Q\n", 500, 1, when);
    const fs::path c = saveReplay(folder, "3 Q\n", 500, 1, when);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // With equal times the one saved last still counts as the newest.
    EXPECT_EQ(listReplays(folder).front().file, c);
    const auto best = bestReplays(folder, 3);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(best[0].file, a);
    EXPECT_EQ(best[2].file, c);
    std::ifstream in(b);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "2 Q\n");
    // Nothing else was left beside them.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 3);
}

TEST_F(ReplaysFolder, NoFolderListsNothingAndAFileInItsWayIsNamed) {
    EXPECT_TRUE(listReplays(folder).empty());
    // A regular file now stands at the folder's own path, so no replay can be created beneath it.
    std::ofstream(folder) << "not a folder";
    try {
        saveReplay(folder, "1 Q\n", 1, 1, 1800000000);
        ADD_FAILURE() << "saved into a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace seaward
