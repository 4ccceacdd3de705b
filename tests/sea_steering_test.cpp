/*
 * Plays short key scripts on a rig and compares speed, depth, heading and section after each pass
 * or at the end. A test changes the state first and calls newScreen afterwards, so that the ship
 * is drawn where the state puts it. The rig's read limit is also the number of passes played: a
 * state recorded at a reading shows the result of the pass before it, and the result of the last
 * pass is found in the game itself. Where the picture matters, the page is compared with one built
 * from the final state.
 */
#include <gtest/gtest.h>

#include "sea_harness.h"

namespace seaward::sea {
namespace {

std::vector<float> speedsAfterEachPass(const SeaRig& rig) {
    std::vector<float> speeds;
    // The first record is the state before any pass and is skipped. With five readings this loop
    // gives the speeds after passes 1 to 4, and the live state adds the fifth.
    for (std::size_t i = 1; i < rig.atReads.size(); ++i) speeds.push_back(rig.atReads[i].shipSpeed);
    speeds.push_back(rig.g.s.shipSpeed);
    return speeds;
}

TEST(SeaSteering, StopKeyRunsThreeZeroTwoZeroTwo) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<float> speeds;  // after passes 1, 2, ...
    };
    // A stopped ship restarts at 2, not at the 3 it began with, so repeated stops alternate
    // between 0 and 2. Key and button share one toggle in a pass: S together with B stops the ship
    // and does not start it again.
    const Case cases[] = {
        {"repeated S", "1 S\n2 S\n3 S\n4 S\n", {0, 2, 0, 2, 2}},
        {"button B", "1 button B\n3 button B\n", {0, 0, 2, 2, 2}},
        {"S and B in one pass toggle once", "1 S\n1 button B\n", {0, 0, 0, 0, 0}},
        {"a second key typed before the reading is flushed", "1 S\n1 S\n", {0, 0, 0, 0, 0}},
        {"lower-case s does nothing", "1 s\n2 s\n", {3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        // The limit of 5 matches the five speeds listed for each case.
        SeaRig rig(c.script, 5);
        rig.newScreen();
        {
            const auto r = rig.play();
            EXPECT_EQ(r.outcome, Outcome::Stopped) << c.name << ": " << r.message;
        }
        EXPECT_EQ(speedsAfterEachPass(rig), c.speeds) << c.name;
    }
}

TEST(SeaSteering, TheNewSpeedCountsFromTheNextPassAndALossBringsBackThree) {
    // Stopped at once, restarted at 2, then sailing on into a rock.
    SeaRig rig("1 S\n3 S\n", 200);
    rig.rocks.push_back({240, 31, 250, 199, 2});
    rig.newScreen();
    rig.play();
    ASSERT_GE(rig.atReads.size(), 6u);
    // The pass that reads S still moves the ship by the old speed: 150 becomes 153 although S came
    // at reading 1. The S at reading 3 likewise shows first at reading 5, as 155.
    const float xs[] = {150, 153, 153, 153, 155, 157};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(rig.atReads[i].shipX, xs[i]) << "reading " << i + 1;

    std::size_t firstAfterLoss = 0;
    // The bound is tested before the element, so a run without a loss ends the loop at size().
    while (firstAfterLoss < rig.atReads.size() && rig.atReads[firstAfterLoss].shipsLeft == 5)
        ++firstAfterLoss;
    // The reading after the first one with the fresh ship is needed too, hence the + 1.
    ASSERT_LT(firstAfterLoss + 1, rig.atReads.size());
    const GameState& fresh = rig.atReads[firstAfterLoss];
    EXPECT_EQ(fresh.shipsLeft, 4);
    EXPECT_EQ(fresh.shipSpeed, 3);
    EXPECT_EQ(fresh.shipX, 160);
    EXPECT_EQ(fresh.shipY, 50);
    EXPECT_EQ(rig.atReads[firstAfterLoss + 1].shipX, 163);
}

TEST(SeaSteering, UpAndDown) {
    struct Case {
        const char* name;
        float startY;
        const char* script;
        std::vector<float> ys;  // after passes 1, 2, ...
    };
    // A step is 3. From 40 the ship reaches 31 exactly; from 50 it comes through 35 to 32, where
    // another whole step would pass 31. At the bottom 185 is kept because 188 would be too deep.
    // The stick acts at 79 and rests at 80 and 120; two cases bring it back at reading 2 so that
    // the ship moves a single step.
    const Case cases[] = {
        {"rises to 31 and no further", 40, "1 8\n2 8\n3 8\n4 8\n", {37, 34, 31, 31}},
        {"from 50 the highest place is 32",
         50,
         "1 8\n2 8\n3 8\n4 8\n5 8\n6 8\n",
         {47, 44, 41, 38, 35, 32}},
        {"down", 40, "1 2\n2 2\n", {43, 46, 46, 46}},
        {"stick down beats key 8", 40, "1 stick 100 150\n1 8\n2 stick 100 100\n", {43, 43, 43}},
        {"stick up", 40, "1 stick 100 79\n2 stick 100 80\n", {37, 37, 37}},
        {"a limit reading is rest", 40, "1 stick 100 120\n", {40, 40}},
        // The lowest place keeps a torpedo launched from there and its probes on the screen.
        {"stops at the lowest place", 179, "1 2\n2 2\n3 2\n", {182, 185, 185, 185}},
    };
    for (const Case& c : cases) {
        SeaRig rig(c.script, static_cast<std::uint64_t>(c.ys.size()));
        rig.sinkEveryEnemy();
        // With speed 0 and the enemies sunk, the depth changes through the keys and the stick
        // alone.
        rig.g.s.shipSpeed = 0;
        rig.g.s.shipY = c.startY;
        rig.newScreen();
        {
            const auto r = rig.play();
            EXPECT_EQ(r.outcome, Outcome::Stopped) << c.name << ": " << r.message;
        }
        std::vector<float> ys;
        for (std::size_t i = 1; i < rig.atReads.size(); ++i) ys.push_back(rig.atReads[i].shipY);
        ys.push_back(rig.g.s.shipY);
        EXPECT_EQ(ys, c.ys) << c.name;
        // Exactly one ship image on the screen, where the state says.
        EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "") << c.name;
    }
}

TEST(SeaSteering, TurningAndEdges) {
    struct Case {
        const char* name;
        int section;
        float x;
        int facingLeft;
        float speed;
        const char* script;
        int passes;
        int wantSection;
        float wantX;
        int wantFacingLeft;
        int wantScreens;  // screens built after the first
    };
    // The turns are not symmetrical: turning left moves the ship in the same pass, 150 to 147, but
    // turning right leaves it at 150 for that pass. An edge is judged by the place after the step:
    // 276 + 3 = 279 is still shown, while 279 + 3 = 282 leads to x 5 of the next section. Going
    // left, 6 - 3 = 3 leads to x 280 of the section before.
    const Case cases[] = {
        {"4 while facing right turns and moves left", 5, 150, 0, 3, "1 4\n", 1, 5, 147, 1, 0},
        {"4 while facing left changes nothing", 5, 150, 1, 3, "1 4\n", 1, 5, 147, 1, 0},
        {"6 while facing left turns back in place", 5, 150, 1, 3, "1 6\n", 1, 5, 150, 0, 0},
        {"stick right while facing left", 5, 150, 1, 3, "1 stick 121 100\n", 1, 5, 150, 0, 0},
        {"stick at the right limit is rest", 5, 150, 1, 3, "1 stick 120 100\n", 1, 5, 147, 1, 0},
        {"stick left while facing right", 5, 150, 0, 3, "1 stick 79 100\n", 1, 5, 147, 1, 0},
        {"stick at the left limit is rest", 5, 150, 0, 3, "1 stick 80 100\n", 1, 5, 153, 0, 0},
        {"6 while facing right changes nothing", 5, 150, 0, 3, "1 6\n", 1, 5, 153, 0, 0},
        {"last x shown sailing right is 279", 5, 276, 0, 3, "", 1, 5, 279, 0, 0},
        {"off the right edge", 5, 279, 0, 3, "", 1, 6, 5, 0, 1},
        {"13 wraps to 1", 13, 279, 0, 3, "", 1, 1, 5, 0, 1},
        {"last x shown sailing left is 6", 5, 9, 1, 3, "", 1, 5, 6, 1, 0},
        {"off the left edge", 5, 6, 1, 3, "", 1, 4, 280, 1, 1},
        {"1 wraps to 13", 1, 6, 1, 3, "", 1, 13, 280, 1, 1},
        {"leaves instead of turning", 1, 6, 1, 3, "1 6\n", 1, 13, 280, 1, 1},
        {"a stopped ship at 280 stays", 5, 280, 0, 0, "", 3, 5, 280, 0, 0},
        {"a stopped ship at 5 stays", 5, 5, 1, 0, "", 3, 5, 5, 1, 0},
        {"a stopped ship still turns", 5, 200, 0, 0, "1 4\n", 1, 5, 200, 1, 0},
    };
    for (const Case& c : cases) {
        SeaRig rig(c.script, static_cast<std::uint64_t>(c.passes));
        auto& s = rig.g.s;
        rig.sinkEveryEnemy();
        s.section = c.section;
        s.shipX = c.x;
        s.facingLeft = c.facingLeft;
        // The two heading fields are complements and have to be set together.
        s.headingRight = 1 - c.facingLeft;
        s.shipSpeed = c.speed;
        rig.newScreen();
        {
            const auto r = rig.play();
            EXPECT_EQ(r.outcome, Outcome::Stopped) << c.name << ": " << r.message;
        }
        EXPECT_EQ(s.section, c.wantSection) << c.name;
        EXPECT_EQ(s.shipX, c.wantX) << c.name;
        EXPECT_EQ(s.facingLeft, c.wantFacingLeft) << c.name;
        EXPECT_EQ(s.headingRight, 1 - c.wantFacingLeft) << c.name;
        // newScreen itself counts as one screen built, so it is taken off.
        EXPECT_EQ(rig.screensBuilt - 1, c.wantScreens) << c.name;
        EXPECT_EQ(s.shipsLeft, 5) << c.name;
        EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "") << c.name;
    }
}

TEST(SeaSteering, APassThatLeavesTheSectionSkipsTheRestOfSteering) {
    // "Q", "S" and "2" typed in a pass that crosses the edge: none of them is run.
    for (const char* key : {"Q", "S", "2"}) {
        // The ship stands at 279, so the first pass crosses the edge. The second pass is there to
        // catch a key that was merely put off: it would act then and change the speed, the depth
        // or the ships.
        SeaRig rig(std::string("1 ") + key + "\n", 2);
        rig.g.s.shipX = 279;
        rig.newScreen();
        EXPECT_EQ(rig.play().outcome, Outcome::Stopped) << key;
        EXPECT_EQ(rig.g.s.section, 11) << key;
        EXPECT_EQ(rig.g.s.shipsLeft, 5) << key;
        EXPECT_EQ(rig.g.s.shipSpeed, 3) << key;
        EXPECT_EQ(rig.g.s.shipY, 40) << key;
        EXPECT_EQ(rig.g.s.key, "") << key;
    }
}

TEST(SeaSteering, TheShipsToneRisesWithItsDepth) {
    SeaRig rig("1 2\n", 3);
    rig.g.s.shipSpeed = 0;
    rig.newScreen();
    rig.play();
    ASSERT_GE(rig.host.tones.size(), 3u);
    // The pitch is the depth plus 40. The first tone comes before the key has moved the ship, at y
    // 40; after one step down the depth is 43 and the tone 83.
    EXPECT_EQ(rig.host.tones[0].frequencyHz, 80);
    EXPECT_EQ(rig.host.tones[1].frequencyHz, 83);
    EXPECT_EQ(rig.host.tones[1].durationUnits, 2);
}

}  // namespace
}  // namespace seaward::sea
