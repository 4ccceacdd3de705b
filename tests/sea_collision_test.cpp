/*
 * Sets up small sea scenes and checks what collision, map-dot and enemy-ship code does to the game
 * state and the screen. The ship and enemy scenes follow one order: positions go into the state,
 * the rig's newScreen draws them, then the function under test runs, because it is judged by
 * pixels as well as numbers. Enemy slots are section times ten plus the ship's number, so enemy 2
 * of section 10 is enemyDown[102].
 */
#include <gtest/gtest.h>

#include "hostiles/hostiles.h"
#include "play/play.h"
#include "sea_harness.h"

namespace seaward::sea {
namespace {

TEST(SeaCollision, RammingAnEnemyScoresOneHundredAndCountsTheKillOnce) {
    // Section 10 drops no bombs, so the ram is the only event of the run.
    SeaRig rig("", 60);
    // The ship starts at (150, 40) and sails right, so an enemy at y 43 is 3 below its corner and
    // gets rammed without any steering.
    rig.placeEnemy(10, 2, 200, 43);
    rig.newScreen();
    EXPECT_EQ(rig.play().outcome, Outcome::Stopped);
    const auto& s = rig.g.s;
    EXPECT_EQ(s.score, 100);
    EXPECT_EQ(s.killCount, 1);
    EXPECT_EQ(s.enemyDown[102], 1);
    EXPECT_EQ(s.shipsLeft, 5);
    int ramTones = 0;
    for (const auto& t : rig.host.tones) ramTones += t.frequencyHz == 500 && t.durationUnits == 32;
    EXPECT_EQ(ramTones, 1);
    // The rammed ship is gone from the screen and the water it sailed is clean.
    EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "");
}

TEST(SeaCollision, TheRamBoxIsStrict) {
    struct Case {
        float dx, dy;  // the enemy's corner relative to the ship's
        bool rammed;
    };
    // Each edge is pinned by a value just inside and one on it: dx 1 and 29 ram while 0 and 30 do
    // not, dy 1 and 17 ram while 0 and 18 do not. For {29, 17} the enemy's corner is at (129,
    // 117).
    const Case cases[] = {
        {1, 1, true},   {29, 1, true}, {1, 17, true},  {29, 17, true}, {0, 5, false},
        {30, 5, false}, {5, 0, false}, {5, 18, false}, {-4, 5, false}, {5, -6, false},
    };
    for (const Case& c : cases) {
        SeaRig rig;
        auto& s = rig.g.s;
        s.shipX = 100;
        s.shipY = 100;
        rig.placeEnemy(10, 1, s.shipX + c.dx, s.shipY + c.dy);
        rig.newScreen();
        // Something under probe 6 makes the probes disagree wherever the enemy lies.
        rig.m.screen().setPixel(108, 107, 1);
        s.enemyFrame = 4;  // its image is sprEnemyB, as drawn
        checkShipCollision(rig.g);
        EXPECT_EQ(s.enemyDown[101] == 1, c.rammed) << c.dx << "," << c.dy;
        // The probes disagree in each case, so a miss loses the ship where a ram spares it.
        EXPECT_EQ(s.shipLost, c.rammed ? 0 : 1) << c.dx << "," << c.dy;
        EXPECT_EQ(s.score, c.rammed ? 100 : 0) << c.dx << "," << c.dy;
    }
}

TEST(SeaCollision, OpenWaterNeverTriggersInEitherFacing) {
    for (int facingLeft : {0, 1}) {
        SeaRig rig;
        rig.g.s.facingLeft = facingLeft;
        rig.g.s.headingRight = 1 - facingLeft;
        rig.newScreen();
        checkShipCollision(rig.g);
        EXPECT_EQ(rig.g.s.shipLost, 0) << facingLeft;
        EXPECT_EQ(rig.m.rnd().draws, 0u);
    }
}

TEST(SeaCollision, TwoShipsInTheBoxAreRammedLowerNumberFirst) {
    SeaRig rig;
    auto& s = rig.g.s;
    s.shipX = 100;
    s.shipY = 100;
    // Enemy 1 is 20 to the right and enemy 3 is 5, both 4 down, so both are in the box and enemy 3
    // has the nearer corner. One call rams one ship; the second call takes the other.
    rig.placeEnemy(10, 1, 120, 104);
    rig.placeEnemy(10, 3, 105, 104);
    rig.newScreen();
    s.enemyFrame = 4;
    checkShipCollision(rig.g);
    EXPECT_EQ(s.enemyDown[101], 1);
    EXPECT_NE(s.enemyDown[103], 1);
    checkShipCollision(rig.g);
    EXPECT_EQ(s.enemyDown[103], 1);
    EXPECT_EQ(s.killCount, 2);
    EXPECT_EQ(s.score, 200);
    EXPECT_EQ(s.shipLost, 0);
}

TEST(SeaCollision, AfterARamAPersistingDisagreementLosesTheShipNextPass) {
    SeaRig rig;
    auto& s = rig.g.s;
    s.shipX = 100;
    s.shipY = 100;
    rig.placeEnemy(10, 1, 200, 150);
    rig.placeEnemy(10, 2, 105, 116);  // corner in the box, image clear of the probes
    rig.newScreen();
    rig.m.screen().setPixel(111, 105, 0);  // probe 1 sees water: scenery "bit" the hull
    s.enemyFrame = 4;
    checkShipCollision(rig.g);
    EXPECT_EQ(s.enemyDown[102], 1);
    EXPECT_EQ(s.shipLost, 0);
    // Enemy 2 is down and enemy 1 is outside the box, so this pass has nothing to ram and the
    // cleared pixel now counts against the ship.
    checkShipCollision(rig.g);
    EXPECT_EQ(s.shipLost, 1);
    EXPECT_EQ(s.killCount, 1);
}

TEST(SeaEnemyMap, DotsOfTheShownHalfComeAndGoWithinAPass) {
    struct Case {
        int eastStripDrawn;
        int sunk;  // slot destroyed beforehand, 0 for none
        int dots;
    };
    // The strip shows sections 8 to 13 or 1 to 7, three ships each: 6 * 3 = 18 dots or 7 * 3 = 21.
    // Slot 131 takes one off the eastern half and leaves the western at 21; slot 72 makes that 20.
    const Case cases[] = {{1, 0, 18}, {0, 0, 21}, {1, 131, 17}, {0, 131, 21}, {0, 72, 20}};
    for (const Case& c : cases) {
        SeaRig rig;
        rig.g.s.eastStripDrawn = c.eastStripDrawn;
        if (c.sunk) rig.g.s.enemyDown[static_cast<std::size_t>(c.sunk)] = 1;
        const Screen before = rig.m.screen();
        toggleEnemyMap(rig.g);
        EXPECT_EQ(litPixels(rig.m.screen(), 0, 8, 319, 30), litPixels(rig.g.spr.sprDot) * c.dots)
            << c.eastStripDrawn;
        toggleEnemyMap(rig.g);
        EXPECT_EQ(pageDifference(rig.m.screen(), before), "");
    }
}

TEST(SeaEnemyShips, ShowACBCycleAndDestroyingLeavesTheWaterAsItWas) {
    SeaRig rig;
    auto& s = rig.g.s;
    rig.placeEnemy(10, 1, 60, 100);
    rig.newScreen();
    const Sprite* expected[] = {&rig.g.spr.sprEnemyA, &rig.g.spr.sprEnemyC, &rig.g.spr.sprEnemyA,
                                &rig.g.spr.sprEnemyB, &rig.g.spr.sprEnemyA};
    for (const Sprite* image : expected) {
        animateEnemyShips(rig.g);
        Screen alone;
        alone.putSprite(60, 100, *image);
        int differing = 0;
        for (int y = 100; y < 113; ++y)
            for (int x = 60; x < 70; ++x)
                differing += rig.m.screen().pixel(x, y) != alone.pixel(x, y);
        EXPECT_EQ(differing, 0) << "frame " << s.enemyFrame;
    }
    for (int frame = 1; frame <= 4; ++frame) {
        SeaRig one;
        one.placeEnemy(10, 1, 60, 100);
        one.sinkEveryEnemy();
        // sinkEveryEnemy marked this one too; setting it afloat before newScreen makes it the one
        // enemy drawn.
        one.g.s.enemyDown[101] = 0;
        one.rocks.push_back({62, 108, 62, 108, 1});  // something under the ship's image
        one.newScreen();
        while (one.g.s.enemyFrame != frame) animateEnemyShips(one.g);
        destroyEnemyShip(one.g, 101);
        EXPECT_EQ(litPixels(one.m.screen(), 55, 95, 75, 118), 1) << "frame " << frame;
        EXPECT_EQ(one.m.screen().pixel(62, 108), 1);
        EXPECT_EQ(one.g.s.killCount, 1);
        animateEnemyShips(one.g);  // a destroyed ship is no longer drawn
        EXPECT_EQ(litPixels(one.m.screen(), 55, 95, 75, 118), 1) << "frame " << frame;
    }
}

}  // namespace
}  // namespace seaward::sea
