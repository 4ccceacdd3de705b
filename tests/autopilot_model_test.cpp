// The autopilot's model of a pass, held against the game's own steps.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/autopilot/sea_planner.h"
#include "frontend/autopilot/sea_timed_search.h"
#include "play/play.h"
#include "sections/sections.h"
#include "startup/start_up.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

std::string describe(const ShipPose& p, const std::string& key) {
    std::ostringstream out;
    out << "from " << p.x << "," << p.y << (p.facingLeft ? " facing left" : " facing right")
        << " speed " << p.speed << " key '" << key << "'";
    return out.str();
}

// Every pose near the edges, the top row and the lowest place, every speed, facing both
// ways, with every key the planner types: where the model keeps the ship on the sea, the
// game's steering takes it to the same pose; where the model sees it leave, the game builds
// the neighbour on that side.
TEST(AutopilotModel, AMoveIsTheSteeringsMove) {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path());
    startUp(fx.g);
    const GameState start = fx.g.s;
    const int xs[] = {5, 6, 7, 8, 9, 10, 100, 150, 275, 276, 277, 278, 279, 280};
    const int ys[] = {31, 32, 33, 34, 35, 60, 100, 178, 181, 182, 183, 184, 185};
    const char* keys[] = {"", "4", "6", "8", "2", "S"};
    int compared = 0, leaving = 0, refusedDescents = 0;
    for (int x : xs)
        for (int y : ys)
            for (bool left : {false, true})
                for (int speed : {0, 2, 3})
                    for (const char* key : keys) {
                        const ShipPose from{x, y, left, speed};
                        const std::string what = describe(from, key);
                        GameState& s = fx.g.s;
                        s = start;
                        s.section = 7;
                        s.shipX = static_cast<float>(x);
                        s.shipY = static_cast<float>(y);
                        s.facingLeft = left ? 1 : 0;
                        s.headingRight = left ? 0 : 1;
                        s.shipSpeed = static_cast<float>(speed);
                        fx.m.keyboard().type(key);
                        const auto next = steerShip(fx.g);

                        int exit = 0;
                        const auto model = stepPose(from, key, &exit);
                        if (!model) {
                            ++leaving;
                            ASSERT_EQ(next, Next::BuildSection) << what;
                            EXPECT_EQ(s.section, exit < 0 ? 6 : 8) << what;
                            continue;
                        }
                        ASSERT_FALSE(next.has_value()) << what;
                        const ShipPose game = poseOf(s);
                        if (!SeaChart::onScreen(model->x, model->y)) {
                            // Below the planner's lowest place: the game may let the ship
                            // go lower, or hold it where it was; the planner never goes.
                            ++refusedDescents;
                            EXPECT_EQ(std::string(key), "2") << what;
                            EXPECT_TRUE(game.y == model->y || game.y == y) << what;
                            continue;
                        }
                        EXPECT_EQ(game, *model)
                            << what << ": the game went to " << describe(game, "") << ", the "
                            << "model to " << describe(*model, "");
                        ++compared;
                    }
    // The grid reaches every branch: staying, both exits and a held descent.
    EXPECT_GT(compared, 2000);
    EXPECT_GT(leaving, 100);
    EXPECT_GT(refusedDescents, 10);
}

// The search keeps its storage from one plan to the next: a plan made after others is the
// plan a fresh search makes, and its keys, played through the model, do what it says.
TEST(AutopilotModel, ASearchPlansAfterOthersAsAFreshOneDoes) {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path());
    startUp(fx.g);
    // Section 10 drops no bombs; the ship sails low, below the enemy ships.
    fx.g.s.section = 10;
    fx.g.s.shipY = 140;
    buildSectionScreen(fx.g);
    const SeaChart chart(fx.g, fx.m.screen().page());
    SeaForecast forecast;
    forecast.foresee(fx.m, fx.g, 200);
    const ShipPose from = poseOf(fx.g.s);
    const SeaGoal goals[] = {{SeaGoal::Kind::ExitRight},
                             {SeaGoal::Kind::ExitLeft},
                             {SeaGoal::Kind::AnyRam},
                             {SeaGoal::Kind::DiveSpot},
                             {SeaGoal::Kind::ExitRight, 0, 161}};
    SeaTimedSearch reused;
    for (int round = 0; round < 2; ++round)
        for (const SeaGoal& goal : goals) {
            const auto what = "goal " + std::to_string(static_cast<int>(goal.kind)) + " round " +
                              std::to_string(round);
            SeaTimedSearch fresh;
            const auto want = fresh.plan(fx.g, chart, forecast, from, goal);
            const auto got = reused.plan(fx.g, chart, forecast, from, goal);
            ASSERT_TRUE(want && got) << what;
            EXPECT_EQ(got->keys, want->keys) << what;
            EXPECT_EQ(got->reachesGoal, want->reachesGoal) << what;
            if (goal.kind != SeaGoal::Kind::ExitRight && goal.kind != SeaGoal::Kind::ExitLeft)
                continue;
            // An exit on the open fixture sea is reached, and only by the plan's last key.
            ASSERT_TRUE(got->reachesGoal)
                << what << " keys " << got->keys.size() << " from " << from.x << "," << from.y
                << " speed " << from.speed << " frames " << forecast.frames() << " section "
                << fx.g.s.section;
            std::optional<ShipPose> pose = from;
            int exit = 0;
            for (const std::string& key : got->keys) {
                ASSERT_TRUE(pose) << what << ": the ship left before the plan's end";
                pose = stepPose(*pose, key, &exit);
            }
            EXPECT_FALSE(pose) << what;
            EXPECT_EQ(exit, goal.kind == SeaGoal::Kind::ExitRight ? 1 : -1) << what;
        }
}

}  // namespace
}  // namespace seaward
