// Counting a game in what a SCORES.TXT held: the readable games stay, the lines that are no
// game's are named, and no control byte of a name reaches the file.
#include "frontend/common/best_scores.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace seaward {
namespace {

TEST(BestScores, ADamagedFileKeepsItsReadableGamesAndNamesTheRest) {
    using namespace std::string_literals;
    const std::string text =
        "700 1 -1 ANN\n\x01\x02\xff binary\0bytes\nnot a game at all\n1200 1 0 BO\r\n"s;
    const ScoresCounted counted = countGameIn(text, {"CY", 300, 1, -1});
    const std::vector<GameResult> games{
        {"ANN", 700, 1, -1}, {"BO", 1200, 1, 0}, {"CY", 300, 1, -1}};
    EXPECT_EQ(counted.games, games);
    EXPECT_EQ(counted.text, "700 1 -1 ANN\n1200 1 0 BO\n300 1 -1 CY\n");
    ASSERT_EQ(counted.problems.size(), 2u);
    EXPECT_EQ(counted.problems[0].rfind("line 2: ", 0), 0u) << counted.problems[0];
    EXPECT_EQ(counted.problems[1].rfind("line 3: ", 0), 0u) << counted.problems[1];
    EXPECT_TRUE(countGameIn(counted.text, {"DI", 0, 1, -1}).problems.empty());
}

TEST(BestScores, NoControlByteOfANameReachesTheFile) {
    const std::string name = std::string("A\tB\x01\x1b[2J\r\nC\x7f\x1a", 13) + "D";
    const std::string text = countGameIn("", {name, 100, 1, -1}).text;
    EXPECT_EQ(text, "100 1 -1 A B  [2J  C  D\n");
    EXPECT_TRUE(std::none_of(text.begin(), text.end() - 1, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    }));
    // Read back, the name is the one the file shows.
    EXPECT_EQ(parseScores(text).at(0).player, "A B  [2J  C  D");
}

}  // namespace
}  // namespace seaward
