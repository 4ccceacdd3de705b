// The autopilot's model of a pass, held against the game's own steps.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/autopilot/sea_planner.h"
#include "play/play.h"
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

}  // namespace
}  // namespace seaward
