/*
 * Drives updateEruption frame by frame on a prepared scene and checks the game state, the CRT
 * register writes, the page and the count of random numbers drawn. An eruption begins with a
 * random start test; a shake of twelve register writes follows, then, in section 13, one pass that
 * draws debris trails and a second that takes them away. Each test places the random generator
 * first, so the start test comes out as wanted on a known frame.
 */
#include <gtest/gtest.h>

#include "hostiles/hostiles.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

std::vector<int> syncWrites(const HazardScene& sc) {
    std::vector<int> out;
    for (const CrtRecord& w : sc.host.crtWrites)
        if (w.reg == 2) out.push_back(w.value);
    return out;
}

// Three cycles of the same four values; the last write is 45, which is what the register holds
// once the shaking is over.
const std::vector<int> kTwelveShakeFrames{44, 45, 46, 45, 44, 45, 46, 45, 44, 45, 46, 45};

// Section 13 with its crater point, a ship and an enemy lying across the trails.
void placeCrater(HazardScene& sc) {
    sc.g.s.section = 13;
    sc.g.s.craterX = 168;
    sc.g.s.craterY = 150;
    sc.m.putSprite(150, 100, sc.g.spr.sprShipRight);
    sc.m.putSprite(175, 120, sc.g.spr.sprEnemyB);
}

bool rowEmpty(const HazardScene& sc, int y) {
    for (int x = 0; x < kScreenWidth; ++x)
        if (sc.pixel(x, y) != 0) return false;
    return true;
}

TEST(VolcanoEruption, AWholeEruptionInACraterSectionLeavesTheScreenAsItWas) {
    HazardScene sc;
    placeCrater(sc);
    GameState& s = sc.g.s;
    const Page before = sc.page();
    sc.advanceRandomTo(9.88f);
    // Counted after the generator is placed, so the differences below are the draws of
    // updateEruption alone.
    const auto draws = sc.m.rnd().draws;

    for (int frame = 1; frame <= 12; ++frame) updateEruption(sc.g);
    EXPECT_EQ(syncWrites(sc), kTwelveShakeFrames);
    EXPECT_EQ(sc.m.crtRegister(kCrtSyncRegister), 45);
    EXPECT_EQ(sc.page(), before);

    for (int frame = 13; frame <= 31; ++frame) updateEruption(sc.g);
    // Frames 13 to 31 are 19 steps, and 19 times 4.5 is 85.5; with the crater at row 150 the top
    // image lands on row 150 - 85 = 65.
    EXPECT_EQ(s.debrisRise, 85.5f);
    // The centre trail's top image stands 85 above the crater: 19 images, not 18 or 20.
    EXPECT_FALSE(rowEmpty(sc, 65));
    EXPECT_TRUE(rowEmpty(sc, 64));
    EXPECT_EQ(sc.pixel(169, 65), 3);

    updateEruption(sc.g);  // frame 32: the first pass is over, nothing drawn
    EXPECT_EQ(s.eruptionReset, 1);
    EXPECT_EQ(s.debrisRise, 0);
    EXPECT_FALSE(rowEmpty(sc, 65));

    // The second pass must remove every trail image: one left behind would make the page differ
    // from the copy.
    for (int frame = 33; frame <= 52; ++frame) updateEruption(sc.g);
    EXPECT_EQ(sc.page(), before);
    EXPECT_EQ(s.eruptionActive, 0);
    EXPECT_EQ(s.shakeCycles, 0);
    EXPECT_EQ(s.eruptionReset, 0);
    EXPECT_EQ(sc.m.rnd().draws, draws + 1);  // only the start test drew a number
    EXPECT_EQ(syncWrites(sc).size(), 12u);

    updateEruption(sc.g);  // calm again: the start test draws
    EXPECT_EQ(sc.m.rnd().draws, draws + 2);
}

TEST(VolcanoEruption, SectionsWithoutACraterOnlyShakeFor13Frames) {
    for (int section : {5, 6, 12}) {
        SCOPED_TRACE(section);
        HazardScene sc;
        placeCrater(sc);
        // Has to follow placeCrater, which sets section 13.
        sc.g.s.section = section;
        const Page before = sc.page();
        sc.advanceRandomTo(9.88f);
        const auto draws = sc.m.rnd().draws;
        // The thirteenth frame adds no sync write but leaves the state calm, so the call after the
        // loop draws for a new start test.
        for (int frame = 1; frame <= 13; ++frame) updateEruption(sc.g);
        EXPECT_EQ(sc.g.s.eruptionActive, 0);
        EXPECT_EQ(sc.g.s.shakeCycles, 0);
        EXPECT_EQ(syncWrites(sc), kTwelveShakeFrames);
        EXPECT_EQ(sc.page(), before);
        EXPECT_EQ(sc.m.rnd().draws, draws + 1);
        updateEruption(sc.g);
        EXPECT_EQ(sc.m.rnd().draws, draws + 2);
    }
}

TEST(VolcanoEruption, SectionsSevenToElevenNeverDraw) {
    for (int section = 7; section <= 11; ++section) {
        HazardScene sc;
        placeCrater(sc);
        sc.g.s.section = section;
        sc.advanceRandomTo(9.88f);
        for (int frame = 0; frame < 60; ++frame) updateEruption(sc.g);
        EXPECT_EQ(sc.m.rnd().draws, 0u) << section;
        EXPECT_TRUE(sc.host.crtWrites.empty()) << section;
    }
}

TEST(VolcanoEruption, CalmFramesDrawOneNumberAndDoNothing) {
    HazardScene sc;
    placeCrater(sc);
    const Page before = sc.page();
    for (int frame = 0; frame < 100; ++frame) {
        // Each update draws a number, so the generator is placed anew on every pass.
        sc.advanceRandomPast(9.88f);
        updateEruption(sc.g);
    }
    EXPECT_EQ(sc.g.s.eruptionActive, 0);
    EXPECT_TRUE(sc.host.crtWrites.empty());
    EXPECT_EQ(sc.page(), before);
}

TEST(VolcanoEruption, TheBuildersResetEndsAnEruptionAtOnce) {
    HazardScene sc;
    placeCrater(sc);
    sc.advanceRandomTo(9.88f);
    // Twelve frames of shaking and eight of trails: the reset meets an eruption in the middle of
    // its first pass.
    for (int frame = 1; frame <= 20; ++frame) updateEruption(sc.g);
    ASSERT_EQ(sc.g.s.eruptionActive, 1);
    sc.g.s.eruptionReset = 1;
    resetEruption(sc.g);
    const GameState& s = sc.g.s;
    EXPECT_EQ(s.eruptionActive, 0);
    EXPECT_EQ(s.shakeCycles, 0);
    EXPECT_EQ(s.eruptionReset, 0);
    EXPECT_EQ(s.debrisRise + s.sparkRise + s.outerRise + s.sparkSpread + s.outerSpread, 0);
}

}  // namespace
}  // namespace seaward
