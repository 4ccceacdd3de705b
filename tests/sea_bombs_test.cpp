/*
 * Calls updateBomb, updateEnemyFire and addHitScore directly, one pass at a time, without the play
 * loop around them. Each test sets up the game state in a SeaRig, has newScreen build the page
 * from it, and then reads state, tones and pixels after the calls. Shots, and the bombs that fire
 * them, are placed by hand in state and on the page together, because an update takes the old
 * image off where the state says it is. Bombs under test themselves are waited for with
 * waitForBomb, since their drop depends on random draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "hostiles/hostiles.h"
#include "sea_harness.h"

namespace seaward::sea {
namespace {

// Runs updateBomb until a bomb is dropped; false if none came within the passes.
bool waitForBomb(SeaRig& rig, int passes = 2000) {
    // A bomb already under way ends the wait at once, so callers let the last one finish first.
    for (int i = 0; i < passes && rig.g.s.bombActive == 0; ++i) updateBomb(rig.g);
    return rig.g.s.bombActive == 1;
}

TEST(SeaBombs, NoneInSectionTenOrOverASectionWithoutShips) {
    struct Case {
        int section;
        bool allSunk;
    };
    // Section 10 is tried with its ships afloat and sunk, section 4 only with them sunk: either
    // condition alone must keep bombs away.
    for (const Case c : {Case{10, false}, Case{10, true}, Case{4, true}}) {
        SeaRig rig;
        rig.g.s.section = c.section;
        if (c.allSunk) rig.sinkEveryEnemy();
        rig.newScreen();
        for (int i = 0; i < 3000; ++i) updateBomb(rig.g);
        EXPECT_EQ(rig.g.s.bombActive, 0) << c.section;
        // The random sequence must not be touched either; a draw made here would shift every later
        // random choice.
        EXPECT_EQ(rig.m.rnd().draws, 0u) << c.section;
    }
}

TEST(SeaBombs, FallOnlyOverShipsStillAfloat) {
    SeaRig rig;
    auto& s = rig.g.s;
    s.section = 5;
    // Enemies are indexed by section * 10 + ship, so this is ship 2 of section 5.
    s.enemyDown[52] = 1;
    rig.newScreen();
    std::set<int> ships;
    for (int bombs = 0; bombs < 30; ++bombs) {
        ASSERT_TRUE(waitForBomb(rig));
        ships.insert(s.bombShip);
        EXPECT_EQ(s.bombX, s.enemyX[static_cast<std::size_t>(50 + s.bombShip)] - 2);
        // Sink it back out of the way without sinking the ship under it.
        s.enemyDown[static_cast<std::size_t>(50 + s.bombShip)] = 1;
        while (s.bombActive == 1) updateBomb(rig.g);
        // Both ships are refloated for the next round. Without this none would be left after two
        // bombs, and the third wait would fail. Ship 2 stays down throughout.
        s.enemyDown[51] = s.enemyDown[53] = 0;
    }
    EXPECT_EQ(ships, (std::set<int>{1, 3}));
}

TEST(SeaBombs, SinksToItsShipSinksItAndRisesBack) {
    SeaRig rig;
    auto& s = rig.g.s;
    s.section = 3;
    // The three ships lie at x = 110, 200 and 290, all at height 68, so the path below is the same
    // whichever one is chosen.
    for (int k = 1; k <= kShipsPerSection; ++k) rig.placeEnemy(3, k, static_cast<float>(20 + 90 * k), 68);
    rig.newScreen();
    s.enemyFrame = 4;
    // The sinking sound is nearly all tones of frequency 0, which the host has to record for the
    // count below.
    rig.host.recordSilences = true;
    const auto drawsBefore = rig.m.rnd().draws;
    ASSERT_TRUE(waitForBomb(rig));
    const auto j = static_cast<std::size_t>(30 + s.bombShip);
    EXPECT_GE(rig.m.rnd().draws - drawsBefore, 2u);

    std::vector<float> ys{s.bombY};
    std::size_t tonesAtTurn = 0;
    while (s.bombActive == 1) {
        if (s.bombDY < 0 && tonesAtTurn == 0) tonesAtTurn = rig.host.tones.size();
        updateBomb(rig.g);
        if (s.bombActive == 1) ys.push_back(s.bombY);
    }
    // Down from 35.5 in steps of 1.5 to 67 is 22 positions, 68.5 is the first one past the ship's
    // 68, and back up from 67 to 34 is 23 more: 46 in all. Every value is a multiple of 0.5 and
    // exact in a float, so the lists can be compared with ==.
    std::vector<float> want;
    for (float y = 35.5f; y <= 67; y += 1.5f) want.push_back(y);
    want.push_back(68.5f);
    for (float y = 67; y >= 34; y -= 1.5f) want.push_back(y);
    EXPECT_EQ(ys, want);
    EXPECT_EQ(ys.size() + 1, 47u);  // removed in its 47th frame

    EXPECT_EQ(s.enemyDown[j], 1);
    // A ship sunk by a bomb counts as a kill but earns the player no points.
    EXPECT_EQ(s.killCount, 1);
    EXPECT_EQ(s.score, 0);
    // 97 silent tones from 1000 Hz down, then one tick at 40 Hz.
    std::vector<ToneRecord> sound(rig.host.tones.begin(), rig.host.tones.end());
    ASSERT_EQ(sound.size(), 98u);
    for (int i = 0; i < 97; ++i) EXPECT_EQ(sound[static_cast<std::size_t>(i)].frequencyHz, 0);
    EXPECT_EQ(sound[97].frequencyHz, 40);
    EXPECT_EQ(sound[97].durationUnits, 32);
    // Ship and bomb both gone: only the other two ships are left.
    EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "");
}

TEST(SeaBombs, AShipRammedWhileTheBombSinksIsNotSunkAgain) {
    SeaRig rig;
    auto& s = rig.g.s;
    s.section = 3;
    rig.newScreen();
    s.enemyFrame = 4;
    ASSERT_TRUE(waitForBomb(rig));
    // The ram: it has already removed the ship's image and counted it.
    destroyEnemyShip(rig.g, 30 + s.bombShip);
    // Taken after the ram, so that its own tones are left out and any further one would be the
    // bomb's.
    const auto tonesBefore = rig.host.tones.size();
    float deepest = s.bombY;
    while (s.bombActive == 1) {
        updateBomb(rig.g);
        deepest = std::max(deepest, s.bombY);
    }
    // The bomb still goes down to its first step beyond the target, at most 1.5 past it, and turns
    // there although the ship is gone. The extra 0.001 allows for float rounding.
    EXPECT_GT(deepest, s.bombTargetY);
    EXPECT_LT(deepest, s.bombTargetY + 1.5f + 0.001f);
    EXPECT_EQ(s.killCount, 1);
    EXPECT_EQ(rig.host.tones.size(), tonesBefore);
    EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "");
}

// A bomb hanging at bombY over x = 100, and the ship at (shipX, shipY).
struct Shot {
    SeaRig rig;
    Shot(float shipX, float shipY, float bombY) {
        rig.sinkEveryEnemy();
        auto& s = rig.g.s;
        s.shipX = shipX;
        s.shipY = shipY;
        rig.newScreen();
        // The bomb is hung by hand, so no random drop decides its place.
        s.bombActive = 1;
        s.bombX = 100;
        s.bombY = bombY;
        rig.m.putSprite(s.bombX, s.bombY, rig.g.spr.sprBomb);
    }
};

// With the ship at y = 100 the bomb must satisfy 100 < bombY < 110; both limits themselves hold
// fire. The shot is known by its single 1000 Hz tone.
TEST(SeaEnemyFire, FiresOnlyWhileTheBombIsStrictlyLevelWithTheShip) {
    struct Case {
        float bombY;
        bool fires;
    };
    for (const Case c : {Case{100, false}, Case{101.5f, true}, Case{109.5f, true}, Case{110, false},
                         Case{110.5f, false}}) {
        Shot shot(200, 100, c.bombY);
        updateEnemyFire(shot.rig.g);
        EXPECT_EQ(shot.rig.g.s.enemyShotActive == 1, c.fires) << c.bombY;
        int fireTones = 0;
        for (const auto& t : shot.rig.host.tones) fireTones += t.frequencyHz == 1000;
        EXPECT_EQ(fireTones, c.fires ? 1 : 0) << c.bombY;
    }
}

// The bomb is at x = 100 and at a height where it fires. A ship at 101 is to its right and gives
// 7; one at exactly 100 counts as left and gives -7.
TEST(SeaEnemyFire, FliesTowardTheShipLeftWhenLevel) {
    struct Case {
        float shipX;
        float dx;
    };
    for (const Case c : {Case{200, 7}, Case{101, 7}, Case{100, -7}, Case{20, -7}}) {
        Shot shot(c.shipX, 100, 104);
        updateEnemyFire(shot.rig.g);
        EXPECT_EQ(shot.rig.g.s.enemyShotDX, c.dx) << c.shipX;
    }
}

TEST(SeaEnemyFire, StaysInItsLaneFromFiveTo310) {
    struct Case {
        float x, dx;
        bool flying;
    };
    // The limits apply to the place after the move: 12 - 7 = 5 and 303 + 7 = 310 still fly, 11 - 7
    // = 4 and 304 + 7 = 311 end the shot.
    const Case cases[] = {{12, -7, true}, {11, -7, false}, {303, 7, true}, {304, 7, false}};
    for (const Case& c : cases) {
        SeaRig rig;
        rig.sinkEveryEnemy();
        // The ship is kept far below the shot's height of 80, so only the lane can end the flight.
        rig.g.s.shipY = 150;
        rig.newScreen();
        auto& s = rig.g.s;
        s.enemyShotActive = 1;
        s.enemyShotX = c.x;
        s.enemyShotY = 80;
        s.enemyShotDX = c.dx;
        rig.m.putSprite(c.x, 80, rig.g.spr.sprDot);
        updateEnemyFire(rig.g);
        EXPECT_EQ(s.enemyShotActive == 1, c.flying) << c.x;
        // A flying shot must show exactly one dot here and an ended one nothing, which catches an
        // old image left behind.
        EXPECT_EQ(litPixels(rig.m.screen(), 0, 75, 319, 90),
                  c.flying ? litPixels(rig.g.spr.sprDot) : 0)
            << c.x;
        if (c.flying) {
            EXPECT_EQ(rig.m.screen().pixel(roundCoord(c.x + c.dx) + 1, 80), 3);
        }
    }
}

TEST(SeaEnemyFire, HitsOnlyStrictlyInsideTheShipsBoxAndOnlyOverWater) {
    struct Case {
        float landX, y;  // where the move takes the shot, the ship at (100, 100)
        bool hit;
    };
    // The hits lie within 100 < x < 134 and 98 < y < 110, so the box reaches 2 above the ship's
    // own y. Each limit is tried exactly on it, as a miss, and just inside it, as a hit.
    const Case cases[] = {
        {101, 104, true},   {133, 104, true}, {100, 104, false},   {134, 104, false},
        {120, 98.5f, true}, {120, 98, false}, {120, 109.5f, true}, {120, 110, false},
    };
    for (const Case& c : cases) {
        SeaRig rig;
        rig.sinkEveryEnemy();
        auto& s = rig.g.s;
        s.shipX = 100;
        s.shipY = 100;
        // A ship image without pixels: the shot's probe meets water everywhere.
        rig.g.spr.sprShipRight.pixels.assign(rig.g.spr.sprShipRight.pixels.size(), 0);
        rig.newScreen();
        s.enemyShotActive = 1;
        // The shot starts 7 to the right, so that the single update brings it to landX.
        s.enemyShotX = c.landX + 7;
        s.enemyShotY = c.y;
        s.enemyShotDX = -7;
        rig.m.putSprite(s.enemyShotX, s.enemyShotY, rig.g.spr.sprDot);
        updateEnemyFire(rig.g);
        EXPECT_EQ(s.shipLost, c.hit ? 1 : 0) << c.landX << "," << c.y;
        EXPECT_EQ(s.enemyShotActive, c.hit ? 0 : 1) << c.landX << "," << c.y;
        if (c.hit) {
            // The ship's image is blank, so any pixel lit below the strip would be a remnant of
            // the shot.
            EXPECT_EQ(litPixels(rig.m.screen(), 0, 31, 319, 199), 0);
        }
    }
    // Over the hull the probe meets colour 3: the shot ends harmlessly inside the box.
    SeaRig rig;
    rig.sinkEveryEnemy();
    rig.g.s.shipX = 100;
    rig.g.s.shipY = 100;
    rig.newScreen();
    auto& s = rig.g.s;
    s.enemyShotActive = 1;
    // The move ends at 126 - 7 = 119, well inside the box, where only the colour under the probe
    // makes the difference from a hit.
    s.enemyShotX = 126;
    s.enemyShotY = 104;
    s.enemyShotDX = -7;
    rig.m.putSprite(126, 104, rig.g.spr.sprDot);
    updateEnemyFire(rig.g);
    EXPECT_EQ(s.shipLost, 0);
    EXPECT_EQ(s.enemyShotActive, 0);
    EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "");
}

TEST(SeaScore, AddsOneHundredAndShowsIt) {
    SeaRig rig;
    rig.g.s.score = 600;
    addHitScore(rig.g);
    EXPECT_EQ(rig.g.s.score, 700);
    // Over the previous number: a blank, the digits and a trailing blank.
    std::string field;
    for (int column = 9; column <= 13; ++column)
        field += Text::readCell(rig.m.screen(), 25, column);
    EXPECT_EQ(field, " 700 ");
    EXPECT_EQ(rig.m.text().row(), 25);
    // Five cells written from column 9 leave the cursor on column 14.
    EXPECT_EQ(rig.m.text().column(), 9 + 5);
}

}  // namespace
}  // namespace seaward::sea
