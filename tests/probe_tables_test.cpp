// Every point of the ship's, the torpedo's and the diver's probe tables, as the game loads
// them: a changed pixel at a probe point is seen, a changed pixel beside it is not.
#include <gtest/gtest.h>

#include "finale/finale.h"
#include "play/play.h"
#include "sea_harness.h"
#include "startup/level_tables.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

struct Probe {
    int dx, dy;
    bool seen;
};

// The ship on open water, its image as the fixture sprites draw it at (150, 40).
TEST(ProbeTables, TheShipSeesItsSevenPointsOnly) {
    const Probe probes[] = {
        {11, 5, true},  {17, 10, true}, {9, 9, true},   {25, 9, true},   {23, 5, true},
        {8, 7, true},   {25, 7, true},  {12, 5, false}, {17, 11, false}, {10, 9, false},
        {25, 8, false}, {23, 4, false}, {8, 6, false},  {26, 7, false},  {0, 0, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "ship point (" << p.dx << ", " << p.dy << ")");
        sea::SeaRig rig;
        rig.sinkEveryEnemy();
        rig.newScreen();
        Screen& screen = rig.m.screen();
        checkShipCollision(rig.g);
        ASSERT_EQ(rig.g.s.shipLost, 0);  // the image itself is open water to its probes
        const int x = 150 + p.dx;
        const int y = 40 + p.dy;
        screen.setPixel(x, y, (screen.pixel(x, y) + 1) % 4);
        checkShipCollision(rig.g);
        EXPECT_EQ(rig.g.s.shipLost, p.seen ? 1 : 0);
    }
}

// A torpedo moving right onto (100, 50), with a lit pixel at a point of its table.
TEST(ProbeTables, TheTorpedoSeesItsFourPointsOnly) {
    const Probe probes[] = {
        {0, 0, true},  {0, 4, true},  {4, 0, true},   {4, 4, true},  {3, 0, false},
        {0, 3, false}, {5, 0, false}, {0, 5, false},  {3, 4, false}, {4, 3, false},
        {5, 4, false}, {4, 5, false}, {-1, 0, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "torpedo point (" << p.dx << ", " << p.dy << ")");
        test::HazardScene sc;
        loadLevelTables(sc.g);
        GameState& s = sc.g.s;
        s.torpedoActive = 1, s.torpedoDX = 3, s.torpedoX = 97, s.torpedoY = 50;
        sc.m.putSprite(97, 50, sc.g.spr.sprDot);
        sc.m.screen().setPixel(100 + p.dx, 50 + p.dy, 2);
        updateTorpedo(sc.g);
        EXPECT_EQ(s.torpedoActive, p.seen ? 0 : 1);
    }
}

// The diver at (100, 100) in the cavern, away from every target: entry 6 of its table
// is loaded but never looked at.
TEST(ProbeTables, TheDiverSeesFiveOfItsSixPoints) {
    const Probe probes[] = {
        {9, 1, true},    {0, 15, true},  {19, 15, true}, {9, 14, true},
        {3, 8, true},    {14, 8, false}, {10, 1, false}, {1, 15, false},
        {19, 14, false}, {9, 13, false}, {3, 9, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "diver point (" << p.dx << ", " << p.dy << ")");
        test::HazardScene sc;
        loadLevelTables(sc.g);
        GameState& s = sc.g.s;
        s.inCave = 1;
        s.shipX = 100, s.shipY = 100;
        sc.m.putSprite(100, 100, sc.g.spr.sprDiver);
        checkDiver(sc.g);
        ASSERT_EQ(s.shipsLeft, 5);
        Screen& screen = sc.m.screen();
        const int x = 100 + p.dx;
        const int y = 100 + p.dy;
        screen.setPixel(x, y, (screen.pixel(x, y) + 1) % 4);
        checkDiver(sc.g);
        EXPECT_EQ(s.shipsLeft, p.seen ? 4 : 5);
    }
}

}  // namespace
}  // namespace seaward
