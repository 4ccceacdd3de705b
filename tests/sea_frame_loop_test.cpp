#include <gtest/gtest.h>

#include "sea_harness.h"

namespace seaward::sea {
namespace {

TEST(SeaFrameLoop, AHitShipStillMovesInItsPassAndIsLostAtTheNextOne) {
    SeaRig rig("", 60);
    rig.sinkEveryEnemy();
    rig.rocks.push_back({200, 31, 210, 199, 1});
    rig.newScreen();
    rig.play();
    std::size_t hit = 0;
    while (hit < rig.atReads.size() && rig.atReads[hit].shipLost == 0) ++hit;
    ASSERT_LT(hit + 1, rig.atReads.size());
    // Read inside the pass that found the hit: the ship has not moved yet, and then does.
    const float hitX = rig.atReads[hit].shipX;
    EXPECT_EQ(hitX, 177);  // the first place where probes 4 and 7 reach the rock
    EXPECT_EQ(rig.atReads[hit].shipsLeft, 5);
    EXPECT_EQ(rig.atReads[hit + 1].shipsLeft, 4);
    EXPECT_EQ(rig.atReads[hit + 1].shipX, 160);
    EXPECT_EQ(rig.atReads[hit + 1].shipLost, 0);
    // The lost image was taken off where that last move left it: nothing of it remains.
    EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "");
}

TEST(SeaFrameLoop, AHitShipThatCrossesTheEdgeIsLostInTheNewSection) {
    SeaRig rig("", 3);
    rig.sinkEveryEnemy();
    rig.g.s.shipX = 279;
    rig.rocks.push_back({304, 49, 304, 49, 1});  // under probe 4 of a ship at (279, 40)
    rig.newScreen();
    rig.play();
    ASSERT_EQ(rig.atReads.size(), 3u);
    EXPECT_EQ(rig.atReads[0].shipLost, 1);
    EXPECT_EQ(rig.atReads[1].section, 11);
    EXPECT_EQ(rig.atReads[1].shipsLeft, 4);
    EXPECT_EQ(rig.atReads[1].shipX, 160);
    EXPECT_EQ(rig.screensBuilt, 2);
}

TEST(SeaFrameLoop, QuitSkipsTheRestOfTheSteering) {
    // Button B and the stick held down in the pass of the "Q": neither is obeyed.
    SeaRig rig("3 Q\n3 button B\n3 stick 100 150\n", 10);
    rig.writeFile("DATA.TXT", "1\r\n\x1a");
    rig.newScreen();
    const RunResult result = rig.play();
    EXPECT_EQ(result.outcome, Outcome::Error);  // no main program in the rig's directory
    EXPECT_EQ(result.message, (rig.dir / "MORVANTE").string() + ": File not found");
    EXPECT_EQ(rig.g.s.shipsLeft, -1);
    EXPECT_EQ(rig.g.s.shipSpeed, 3);
    EXPECT_EQ(rig.g.s.fireB, -1);
    EXPECT_EQ(rig.g.s.shipY, 40);
    EXPECT_EQ(rig.g.s.shipX, 150 + 3 * 3);
    EXPECT_TRUE(rig.readFile("CHK.GME").has_value());
}

TEST(SeaFrameLoop, BetweenPassesTheStripShowsNoEnemyDots) {
    // Ships rammed and sunk during the run: the strip between passes never keeps a dot.
    SeaRig rig("", 120);
    rig.g.s.section = 3;
    rig.g.s.eastStripDrawn = 0;
    rig.placeEnemy(3, 1, 200, 43);
    rig.newScreen();
    std::vector<std::string> strips;
    rig.host.onKeyRead = [&](Machine& m, std::uint64_t) {
        std::string strip;
        for (int y = 3; y <= 30; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                strip += static_cast<char>('0' + m.screen().pixel(x, y));
        strips.push_back(strip);
        rig.atReads.push_back(rig.g.s);
    };
    rig.play();
    ASSERT_FALSE(strips.empty());
    EXPECT_GE(rig.g.s.killCount, 1);
    for (std::size_t i = 0; i < strips.size(); ++i)
        EXPECT_EQ(strips[i], std::string(strips[i].size(), '0')) << "reading " << i + 1;
}

}  // namespace
}  // namespace seaward::sea
