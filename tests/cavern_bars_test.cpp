/*
 * Drives moveCaveBars and blinkCaveTargets on a scene and judges them by the pixels they leave.
 * setUpBars draws the bars whole and resets offsets, steps and tick, which the game state carries
 * from one frame to the next, so it must run before the first frame. barsState then sorts the
 * picture into one of three states, and expected works out the same state from the frame number
 * alone.
 */
#include <gtest/gtest.h>

#include "finale/finale.h"
#include "startup/level_tables.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

enum class Bars { Whole, Gone, Partly };

// The six upright bars are 11 x 26, the six lying ones 59 x 6.
Bars barsState(const HazardScene& sc, const std::array<float, 7>& xs,
               const std::array<float, 7>& ys, int width, int height) {
    // Entry 0 of the coordinate arrays is not used, hence 1 to 6. Whole upright bars give 6 x 11 x
    // 26 = 1716 lit pixels; a single one missing already makes the answer Partly.
    int lit = 0;
    for (std::size_t i = 1; i <= 6; ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                lit += sc.pixel(roundCoord(xs[i]) + x, roundCoord(ys[i]) + y) == 2;
    return lit == 0 ? Bars::Gone : lit == 6 * width * height ? Bars::Whole : Bars::Partly;
}

// The bars as the cavern's set-up leaves them.
void setUpBars(HazardScene& sc) {
    GameState& s = sc.g.s;
    for (std::size_t i = 1; i <= 6; ++i) {
        sc.m.filledBox(s.caveBarX[i], s.caveBarY[i], s.caveBarX[i] + 10, s.caveBarY[i] + 25, 2);
        sc.m.filledBox(s.caveSlabX[i], s.caveSlabY[i], s.caveSlabX[i] + 58, s.caveSlabY[i] + 5, 2);
    }
    s.caveBarOffset = 12, s.caveSlabOffset = 29;
    s.caveBarStep = 1, s.caveSlabStep = 1;
    s.caveBarColour = 0, s.caveSlabColour = 0;
    s.caveTick = 0;
}

Bars expected(int frame, int cycle, int goneFrom) {
    const int f = frame % cycle;
    // With a cycle of 84 and goneFrom 42, frames 1 to 5 and 84 to 89 are Whole, 42 to 47 Gone, and
    // 6 and 48 Partly.
    if (f <= 5) return Bars::Whole;
    if (f >= goneFrom && f <= goneFrom + 5) return Bars::Gone;
    return Bars::Partly;
}

TEST(CavernBars, UprightBarsCycleIn84FramesAndLyingOnesIn186) {
    HazardScene sc;
    setUpBars(sc);
    const GameState& s = sc.g.s;
    // 372 frames are two lying cycles, and four upright ones plus 36 frames, so the closing of the
    // gap is checked as well as its opening.
    for (int frame = 1; frame <= 2 * 186; ++frame) {
        moveCaveBars(sc.g);
        SCOPED_TRACE(frame);
        ASSERT_EQ(barsState(sc, s.caveBarX, s.caveBarY, 11, 26), expected(frame, 84, 42));
        ASSERT_EQ(barsState(sc, s.caveSlabX, s.caveSlabY, 59, 6), expected(frame, 186, 93));
    }
    // The lines stay inside the bars.
    auto inBar = [&](int x, int y) {
        for (std::size_t i = 1; i <= 6; ++i) {
            if (x >= s.caveBarX[i] && x <= s.caveBarX[i] + 10 && y >= s.caveBarY[i] &&
                y <= s.caveBarY[i] + 25)
                return true;
            if (x >= s.caveSlabX[i] && x <= s.caveSlabX[i] + 58 && y >= s.caveSlabY[i] &&
                y <= s.caveSlabY[i] + 5)
                return true;
        }
        return false;
    };
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            ASSERT_TRUE(inBar(x, y) || sc.pixel(x, y) == 0) << x << "," << y;
}

TEST(CavernBars, TheGapOpensFromTheMiddle) {
    HazardScene sc;
    setUpBars(sc);
    // Frame 6 is the first that expected calls Partly. The upright bar has two middle rows, 12 and
    // 25 - 12 = 13, but the lying bar one middle column, 29 = 58 - 29.
    for (int frame = 1; frame <= 6; ++frame) moveCaveBars(sc.g);
    const int x = 60, y = 16;  // upright bar 1
    for (int row = 0; row < 26; ++row)
        EXPECT_EQ(sc.pixel(x + 5, y + row), row == 12 || row == 13 ? 0 : 2) << row;
    const int sx = 76, sy = 47;  // lying bar 1: column 29 opens first
    for (int col = 0; col < 59; ++col) EXPECT_EQ(sc.pixel(sx + col, sy + 2), col == 29 ? 0 : 2);
}

TEST(CavernBars, TheTickCarriesOverFromThePreviousVisit) {
    for (int tick : {0, 1, 2}) {
        HazardScene sc;
        setUpBars(sc);
        sc.g.s.caveTick = tick;
        int firstStep = 0;
        for (int frame = 1; frame <= 3 && firstStep == 0; ++frame) {
            moveCaveBars(sc.g);
            // The step turns to -1 on the third tick, so a carried tick of 2 turns it in frame 1.
            // Without a turn firstStep stays 0 and the check fails.
            if (sc.g.s.caveBarStep == -1) firstStep = frame;
        }
        EXPECT_EQ(firstStep, 3 - tick) << tick;
    }
}

// The six targets as the game loads them blink at their places; a cleared one no longer.
TEST(CavernBars, TheTargetsBlinkAtTheirSixPlaces) {
    HazardScene sc;
    loadLevelTables(sc.g);
    sc.g.s.caveTargetCleared[4] = 1;
    const int places[7][2] = {{0, 0},   {180, 175}, {100, 175}, {20, 175},
                              {80, 77}, {160, 77},  {240, 77}};
    blinkCaveTargets(sc.g);
    Screen want;
    for (std::size_t i = 1; i <= 6; ++i)
        if (i != 4) want.putSprite(places[i][0], places[i][1], sc.g.spr.sprTarget);
    EXPECT_EQ(sc.page(), want.page());
    // Putting the same sprites at the same places again takes them off, which leaves the page
    // blank.
    blinkCaveTargets(sc.g);
    EXPECT_EQ(sc.page(), Screen().page());
}

}  // namespace
}  // namespace seaward
