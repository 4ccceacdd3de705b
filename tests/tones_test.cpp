// What the player hears from the sea's steps: the frequency and the length of each tone.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "hostiles/hostiles.h"
#include "play/play.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;
using Heard = std::vector<std::pair<int, int>>;  // frequency, units of 1/32 tick

// Each case plays its steps on a new HazardScene and compares the full list of tones, so an extra,
// missing or reordered tone fails as well as a wrong one.
TEST(Tones, EachSeaStepSoundsItsTones) {
    struct Case {
        const char* name;
        std::function<void(HazardScene&)> play;
        Heard heard;
    };
    const Case cases[] = {
        {"steering, by depth",
         [](HazardScene& sc) {
             // The frequency is the ship's depth plus 40: 40 gives 80 and 97 gives 137.
             sc.g.s.shipY = 40;
             steerShip(sc.g);
             sc.g.s.shipY = 97;
             steerShip(sc.g);
         },
         {{80, 2}, {137, 2}}},
        {"a launch and the first moves",
         [](HazardScene& sc) {
             // The torpedo starts at 100 + 35 = 135 and sounds its x plus 40 before each move of
             // 3: 175, then 178. The launch tone comes first, within the same call as the first
             // move.
             sc.g.s.shipX = 100, sc.g.s.shipY = 40, sc.g.s.key = " ";
             updateTorpedo(sc.g);
             sc.g.s.key = "";
             updateTorpedo(sc.g);
         },
         {{1000, 32}, {175, 2}, {178, 2}}},
        {"a launch to the left",
         [](HazardScene& sc) {
             // To the left it starts at 100 - 5 = 95, which gives 135. Here fireA fires it instead
             // of the space key.
             sc.g.s.shipX = 100, sc.g.s.shipY = 40, sc.g.s.headingRight = 0, sc.g.s.fireA = -1;
             updateTorpedo(sc.g);
         },
         {{1000, 32}, {135, 2}}},
        {"the torpedo hits the bomb",
         [](HazardScene& sc) {
             // From 197 the move tone is 237; the step of 3 then meets the lit pixel at x = 200
             // inside the bomb's box, which adds the low tone.
             GameState& s = sc.g.s;
             s.bombActive = 1, s.bombX = 200, s.bombY = 100;
             s.torpedoActive = 1, s.torpedoDX = 3, s.torpedoX = 197, s.torpedoY = 100;
             sc.m.screen().setPixel(200, 100, 2);
             updateTorpedo(sc.g);
         },
         {{237, 2}, {100, 32}}},
        {"the enemy fires",
         [](HazardScene& sc) {
             // The enemy's shot has the same launch tone as the torpedo, but no move tone follows
             // it in this call.
             GameState& s = sc.g.s;
             s.shipX = 100, s.shipY = 40;
             s.bombActive = 1, s.bombX = 200, s.bombY = 45;
             updateEnemyFire(sc.g);
         },
         {{1000, 32}}},
    };
    for (const Case& c : cases) {
        HazardScene sc;
        c.play(sc);
        Heard heard;
        // Start times are left out of the comparison; only order, frequency and length count.
        for (const ToneRecord& t : sc.host.tones)
            heard.emplace_back(t.frequencyHz, t.durationUnits);
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

}  // namespace
}  // namespace seaward
