#include <gtest/gtest.h>

#include "hostiles/hostiles.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

int litPixels(const HazardScene& sc) {
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) n += sc.pixel(x, y) != 0;
    return n;
}

TEST(FlyerFlight, WithoutAFlyerEachFrameDrawsOneNumber) {
    HazardScene sc;
    for (int frame = 0; frame < 200; ++frame) {
        sc.advanceRandomPast(9.8f);
        const auto before = sc.m.rnd().draws;
        updateFlyer(sc.g);
        ASSERT_EQ(sc.m.rnd().draws, before + 1);
        ASSERT_EQ(sc.g.s.flyerActive, 0);
    }
    EXPECT_TRUE(sc.host.tones.empty());
}

TEST(FlyerFlight, AWholeFlightOf150Frames) {
    HazardScene sc;
    GameState& s = sc.g.s;
    sc.advanceRandomTo(9.8f);
    Rnd peek = sc.m.rnd();
    peek.next();
    const int kind = static_cast<int>(peek.next() * 3.0f) + 1;

    const auto before = sc.m.rnd().draws;
    updateFlyer(sc.g);
    EXPECT_EQ(sc.m.rnd().draws, before + 2);  // the start test and the kind
    EXPECT_EQ(s.flyerKind, kind);
    EXPECT_EQ(s.flyerStep, 2);
    // The start image at (178, 31) is gone; the flyer stands at path step 2.
    EXPECT_EQ(litPixels(sc), 81);
    EXPECT_NE(sc.pixel(roundCoord(s.sinePath[2]), 32), 0);
    EXPECT_EQ(sc.host.tones.front().frequencyHz, 218);  // sinePath(1) + 40, from the previous x

    for (int frame = 2; frame <= 149; ++frame) updateFlyer(sc.g);
    EXPECT_EQ(s.flyerStep, 150);
    EXPECT_EQ(litPixels(sc), 81);
    EXPECT_NE(sc.pixel(roundCoord(s.sinePath[150]), 180), 0);
    EXPECT_EQ(sc.m.rnd().draws, before + 2);
    const std::size_t tones = sc.host.tones.size();
    EXPECT_EQ(tones, 149u);

    updateFlyer(sc.g);  // frame 150: step 151 is read but never drawn, and no tone
    EXPECT_EQ(s.flyerActive, 0);
    EXPECT_EQ(s.flyerStep, 151);
    EXPECT_EQ(litPixels(sc), 0);
    EXPECT_EQ(sc.host.tones.size(), tones);
    EXPECT_EQ(sc.m.rnd().draws, before + 2);

    updateFlyer(sc.g);  // the next frame may start a new flight
    EXPECT_EQ(sc.m.rnd().draws, before + 3 + s.flyerActive);
}

TEST(FlyerFlight, TonesFollowThePreviousX) {
    HazardScene sc;
    sc.advanceRandomTo(9.8f);
    for (int frame = 1; frame <= 149; ++frame) updateFlyer(sc.g);
    ASSERT_EQ(sc.host.tones.size(), 149u);
    for (std::size_t i = 0; i < 149; ++i) {
        ASSERT_EQ(sc.host.tones[i].frequencyHz, roundCoord(sc.g.s.sinePath[i + 1] + 40.0f));
        ASSERT_EQ(sc.host.tones[i].durationUnits, 2);
    }
}

TEST(FlyerFlight, EachKindShowsItsImage) {
    HazardScene sc;
    EXPECT_EQ(&flyerSprite(sc.g, 1), &sc.g.spr.sprFlyerC);
    EXPECT_EQ(&flyerSprite(sc.g, 2), &sc.g.spr.sprFlyerA);
    EXPECT_EQ(&flyerSprite(sc.g, 3), &sc.g.spr.sprFlyerB);
}

TEST(FlyerFlight, RemovingAfterCopyingTheCurrentPlaceClearsTheImage) {
    HazardScene sc;
    GameState& s = sc.g.s;
    sc.advanceRandomTo(9.8f);
    for (int frame = 1; frame <= 40; ++frame) updateFlyer(sc.g);
    ASSERT_EQ(litPixels(sc), 81);
    // What the ship-loss sequence does: the image on the screen is the one at flyerX, flyerY.
    s.flyerPrevX = s.flyerX;
    s.flyerPrevY = s.flyerY;
    removeFlyer(sc.g);
    EXPECT_EQ(s.flyerActive, 0);
    EXPECT_EQ(litPixels(sc), 0);
}

TEST(FlyerFlight, PassesOverTheSceneryAndRestoresIt) {
    HazardScene sc;
    for (int y = 60; y < 120; ++y)
        for (int x = 0; x < kScreenWidth; x += 3) sc.m.screen().setPixel(x, y, 2);
    const Page scenery = sc.page();
    sc.advanceRandomTo(9.8f);
    int framesShown = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        updateFlyer(sc.g);
        framesShown += sc.g.s.flyerActive == 1 && sc.page() != scenery;
    }
    EXPECT_EQ(framesShown, 149);  // the flight did happen, in front of the scenery
    EXPECT_EQ(sc.g.s.flyerActive, 0);
    EXPECT_EQ(sc.page(), scenery);
}

}  // namespace
}  // namespace seaward
