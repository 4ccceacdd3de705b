/*
 * Puts the diver at a chosen spot, lights one wall pixel under a probe point and calls checkDiver
 * once, to see which way the frame goes. Without contact the bars step and the targets blink;
 * contact inside the zone of an uncleared target scores, provided caveTargetHit is still 0; other
 * contact costs a ship. Pictures are checked by building the expected screen with the same
 * putSprite calls the game should make, where a second put removes the sprite.
 */
#include <gtest/gtest.h>

#include "finale/finale.h"
#include "services/run_end.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

void placeDiver(HazardScene& sc, float x, float y) {
    sc.g.s.shipX = x, sc.g.s.shipY = y;
    // The previous position must equal the drawn one: checkDiver takes the old picture off by
    // putting it again, and a mismatch would leave two divers.
    sc.g.s.prevShipX = x, sc.g.s.prevShipY = y;
    sc.m.putSprite(x, y, sc.g.spr.sprDiver);
}

// A speck of cavern wall under the diver's fifth probe point, which must show colour 0.
void touchWall(HazardScene& sc) {
    sc.m.screen().setPixel(roundCoord(sc.g.s.shipX) + 3, roundCoord(sc.g.s.shipY) + 8, 1);
}

TEST(CavernContact, NoContactMovesTheBarsAndBlinks) {
    HazardScene sc;
    placeDiver(sc, 265, 160);
    // From 1 the bars' step takes the tick to 2, which shows that it ran without the bars having
    // to move.
    sc.g.s.caveTick = 1;
    checkDiver(sc.g);
    EXPECT_EQ(sc.g.s.caveTick, 2);
    EXPECT_EQ(sc.pixel(sc.g.s.caveTargetX[1] + 20, sc.g.s.caveTargetY[1] + 2), 3);
    EXPECT_EQ(sc.g.s.score, 0);
}

TEST(CavernContact, TheZoneIsTheDiversPositionWithBoundsExcluded) {
    // Target 4 at (80, 77): 80 < shipX < 130, 52 < shipY < 77.
    struct Case {
        float x, y;
        bool hit;
    };
    // The three hits lie just inside opposite corners and in the middle; the four misses sit
    // exactly on one bound each, with the other coordinate well inside, so a bound wrongly
    // included shows up by itself.
    for (const Case c :
         {Case{81, 76.5f, true}, Case{129, 52.5f, true}, Case{100, 60, true}, Case{80, 60, false},
          Case{130, 60, false}, Case{100, 52, false}, Case{100, 77, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        HazardScene sc;
        sc.g.s.shipsLeft = 1;  // a lost ship ends the run, so a miss is seen as RunEnded
        // Starting from 39 makes the reset to 0 by a hit visible.
        sc.g.s.killCount = 39;
        placeDiver(sc, c.x, c.y);
        touchWall(sc);
        if (c.hit) {
            checkDiver(sc.g);
            EXPECT_EQ(sc.g.s.caveTargetHit, 1);
            EXPECT_EQ(sc.g.s.score, 2000);
            EXPECT_EQ(sc.g.s.caveTargetCleared[4], 1);
            EXPECT_EQ(sc.g.s.killCount, 0);
        } else {
            EXPECT_THROW(checkDiver(sc.g), RunEnded);
            EXPECT_EQ(sc.g.s.caveTargetHit, 0);
            EXPECT_EQ(sc.g.s.score, 0);
        }
    }
}

TEST(CavernContact, AHitLiftsTheDiverAndHoldsTheBars) {
    HazardScene sc;
    GameState& s = sc.g.s;
    // One more tick would change this value, so finding 2 afterwards proves that the bars' step
    // was skipped.
    s.caveTick = 2;
    blinkCaveTargets(sc.g);    // targets shown
    placeDiver(sc, 190, 160);  // over target 1 at (180, 175)
    touchWall(sc);
    // Copied after the speck, the diver and the targets are drawn, so the first put below removes
    // the old diver and the last one the hit target.
    Screen expect = sc.m.screen();
    expect.putSprite(190, 160, sc.g.spr.sprDiver);
    expect.putSprite(190, 150, sc.g.spr.sprDiver);
    expect.putSprite(180, 175, sc.g.spr.sprTarget);
    checkDiver(sc.g);
    EXPECT_EQ(s.score, 500);
    EXPECT_EQ(s.shipY, 150);
    EXPECT_EQ(s.prevShipY, 150);
    EXPECT_EQ(s.caveTick, 2);
    ASSERT_FALSE(sc.host.tones.empty());
    EXPECT_EQ(sc.host.tones.back().frequencyHz, 100);
    EXPECT_EQ(sc.host.tones.back().durationUnits, 32);
    // One diver image, ten pixels higher; the hit target removed, the others still shown
    // (no blink in the frame of a hit).
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            ASSERT_EQ(sc.pixel(x, y), expect.pixel(x, y)) << x << "," << y;
}

TEST(CavernContact, ALostDiverStartsAgainAndTheFrameGoesOn) {
    // The phase is whether a target was hit in this visit; losing a ship must not change it.
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        HazardScene sc;
        GameState& s = sc.g.s;
        s.inCave = 1;
        s.caveTargetHit = phase;
        s.caveTick = 1;
        placeDiver(sc, 40, 100);  // in no target's zone
        touchWall(sc);
        // The speck stays in the copy. The diver goes from (40, 100) to its start, and the targets
        // appear because the same frame still blinks them.
        Screen expect = sc.m.screen();
        expect.putSprite(40, 100, sc.g.spr.sprDiver);
        expect.putSprite(265, 160, sc.g.spr.sprDiver);
        for (std::size_t i = 1; i <= 6; ++i)
            expect.putSprite(roundCoord(s.caveTargetX[i]), roundCoord(s.caveTargetY[i]),
                             sc.g.spr.sprTarget);
        checkDiver(sc.g);
        EXPECT_EQ(s.shipsLeft, 4);
        EXPECT_EQ(s.caveTargetHit, phase);
        EXPECT_EQ(s.shipX, 265);
        EXPECT_EQ(s.shipY, 160);
        EXPECT_EQ(s.caveTick, 2);  // the bars' step ran
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                ASSERT_EQ(sc.pixel(x, y), expect.pixel(x, y)) << x << "," << y;
    }
}

TEST(CavernContact, AHitWhileTheTargetIsOffLeavesItOff) {
    HazardScene sc;
    placeDiver(sc, 190, 160);
    // No blink came before, so the targets are not on the screen. Removing the hit one by another
    // put would draw it instead, which the row of pixels at y 177 would show.
    touchWall(sc);
    checkDiver(sc.g);
    EXPECT_EQ(sc.g.s.caveTargetHit, 1);
    for (int x = 180; x <= 230; ++x) EXPECT_EQ(sc.pixel(x, 177), 0);
    blinkCaveTargets(sc.g);
    EXPECT_EQ(sc.pixel(200, 177), 0);  // cleared targets do not blink
    EXPECT_EQ(sc.pixel(120, 177), 3);
}

TEST(CavernContact, ClearedTargetsAndTheSecondPhaseLoseTheShip) {
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        HazardScene sc;
        sc.g.s.shipsLeft = 1;
        sc.g.s.caveTargetHit = phase;
        // Either reason alone must refuse the hit: in phase 0 the target is cleared but none was
        // hit in this visit, in phase 1 it is uncleared but a hit has been made.
        sc.g.s.caveTargetCleared[1] = 1 - phase;  // phase 0: target 1 already cleared
        placeDiver(sc, 190, 160);
        touchWall(sc);
        EXPECT_THROW(checkDiver(sc.g), RunEnded);
        EXPECT_EQ(sc.g.s.score, 0);
        EXPECT_EQ(sc.g.s.caveTargetCleared[1], 1 - phase);
    }
}

TEST(CavernContact, TargetsBlinkOnAndOff) {
    HazardScene sc;
    sc.g.s.caveTargetCleared[5] = 1;
    for (int frame = 1; frame <= 4; ++frame) {
        blinkCaveTargets(sc.g);
        const int shown = frame % 2 == 1 ? 3 : 0;
        for (std::size_t i = 1; i <= 6; ++i) {
            const int expect = i == 5 ? 0 : shown;
            EXPECT_EQ(sc.pixel(roundCoord(sc.g.s.caveTargetX[i]) + 20,
                               roundCoord(sc.g.s.caveTargetY[i]) + 2),
                      expect)
                << "frame " << frame << " target " << i;
        }
    }
}

}  // namespace
}  // namespace seaward
