// The flyer, the eruption and the bomb each start on a random number from their step on;
// the game's random sequence holds numbers just either side of each step.
#include <gtest/gtest.h>

#include <functional>

#include "hostiles/hostiles.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

// The starting values are the ends of the range, 0 and 10, so the first number on either side
// replaces them.
struct Nearest {
    std::uint64_t below = 0, from = 0;  // draws before the number
    float belowValue = 0, fromValue = 10;
};

Nearest nearestDrawsAround(float step) {
    Nearest n;
    Rnd rnd;
    for (std::uint64_t i = 0; i < 10000; ++i) {
        const float v = rnd.next() * 10.0f;
        // Since i numbers were drawn before this one, skipping i draws makes it the next. The
        // strict comparisons keep the earliest of equal numbers.
        if (v < step && v > n.belowValue) n.belowValue = v, n.below = i;
        if (v >= step && v < n.fromValue) n.fromValue = v, n.from = i;
    }
    return n;
}

TEST(ChanceSteps, EachHazardStartsFromItsStepOn) {
    struct Case {
        const char* name;
        float step;
        std::function<void(HazardScene&)> setUp;
        std::function<void(Game&)> update;
        std::function<bool(const GameState&)> started;
    };
    const Case cases[] = {
        {"flyer", 9.8f, [](HazardScene&) {}, updateFlyer,
         [](const GameState& s) { return s.flyerActive == 1; }},
        {"eruption", 9.88f, [](HazardScene& sc) { sc.g.s.section = 1; }, updateEruption,
         [](const GameState& s) { return s.eruptionActive == 1; }},
        {"bomb", 9.8f,
         [](HazardScene& sc) {
             for (std::size_t j = 131; j <= 133; ++j)
                 sc.g.s.enemyX[j] = 100, sc.g.s.enemyY[j] = 150;
         },
         updateBomb, [](const GameState& s) { return s.bombActive == 1; }},
    };
    for (const Case& c : cases) {
        const Nearest n = nearestDrawsAround(c.step);
        // The two numbers must lie close enough to the step to tell it from its neighbours: a step
        // of 9.9 in place of 9.88 would then let the number just above 9.88 fail to start the
        // eruption.
        ASSERT_LT(n.fromValue - c.step, 0.005f) << c.name;
        ASSERT_LT(c.step - n.belowValue, 0.005f) << c.name;
        for (const auto& [at, starts] : {std::pair{n.below, false}, std::pair{n.from, true}}) {
            HazardScene sc;
            c.setUp(sc);
            // The scene's sequence starts where a fresh Rnd does, so after these draws the
            // update's first number is the chosen one. This holds only while neither the scene nor
            // setUp draws a number itself.
            for (std::uint64_t i = 0; i < at; ++i) sc.m.rnd().next();
            c.update(sc.g);
            EXPECT_EQ(c.started(sc.g.s), starts) << c.name << " on draw " << at + 1;
        }
    }
}

}  // namespace
}  // namespace seaward
