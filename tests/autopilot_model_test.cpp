// The autopilot's model of a pass, held against the game's own steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "finale/finale.h"
#include "frontend/autopilot/autopilot.h"
#include "frontend/autopilot/cave_planner.h"
#include "frontend/autopilot/cave_timed_search.h"
#include "frontend/autopilot/rehearsal.h"
#include "frontend/autopilot/sea_forecast.h"
#include "frontend/autopilot/sea_planner.h"
#include "frontend/autopilot/sea_timed_search.h"
#include "frontend/headless/headless_host.h"
#include "game/shared_steps.h"
#include "hostiles/hostiles.h"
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
    const SeaChart chart(fx.g, fx.m.screen().page());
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
                        if (!chart.onScreen(model->x, model->y)) {
                            // Below the lowest place: the game holds the ship where it was.
                            ++refusedDescents;
                            EXPECT_EQ(std::string(key), "2") << what;
                            EXPECT_EQ(game.y, y) << what;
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

// Every diver's place near the screen's edges, the highest rows and the floor, with every
// key the cave planner types, before and after the hit: where the model keeps the diver in
// the cavern, the game's move takes it to the same place; where the model ends the visit,
// the game does; where the model's place is off the screen, the game holds the diver back.
TEST(AutopilotModel, ADiverMoveIsTheCavernsMove) {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path());
    startUp(fx.g);
    const GameState start = fx.g.s;
    const CaveChart chart(fx.g, fx.m.screen().page(), BarMode::Open);
    const int xs[] = {0, 1, 2, 3, 150, 297, 298, 299, 300};
    const float ys[] = {6.5f, 7, 7.5f, 8, 8.5f, 9, 9.5f, 100, 171.5f, 172, 172.5f, 173};
    const char* keys[] = {"", "4", "6", "2", "8"};
    int compared = 0, ended = 0, held = 0;
    for (int x : xs)
        for (float y : ys)
            for (bool afterHit : {false, true})
                for (const char* key : keys) {
                    const DiverPose from{x, static_cast<int>(y * 2)};
                    const std::string what = "from " + std::to_string(x) + "," + std::to_string(y) +
                                             " key '" + key + "'" +
                                             (afterHit ? " after the hit" : "");
                    GameState& s = fx.g.s;
                    s = start;
                    s.inCave = 1;
                    s.caveTargetHit = afterHit ? 1 : 0;
                    s.shipX = static_cast<float>(x);
                    s.shipY = y;
                    fx.m.keyboard().type(key);
                    const bool over = moveDiver(fx.g);
                    const DiverPose game = diverPoseOf(s);

                    const auto model = stepDiver(from, key, afterHit);
                    if (!model) {
                        ++ended;
                        EXPECT_TRUE(over) << what;
                        continue;
                    }
                    ASSERT_FALSE(over) << what;
                    if (!chart.onScreen(model->x, (model->y2 + 1) / 2)) {
                        ++held;
                        EXPECT_TRUE(game.x == model->x || game.x == from.x) << what;
                        EXPECT_TRUE(game.y2 == model->y2 || game.y2 == from.y2) << what;
                        EXPECT_NE(game, *model) << what << ": the game let the diver go there";
                        continue;
                    }
                    EXPECT_EQ(game, *model)
                        << what << ": the game went to " << game.x << "," << game.y2 / 2.0
                        << ", the model to " << model->x << "," << model->y2 / 2.0;
                    ++compared;
                }
    // The grid reaches every branch: moving, the end of the visit and both holds.
    EXPECT_GT(compared, 500);
    EXPECT_GT(ended, 10);
    EXPECT_GT(held, 100);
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
                << " speed " << from.speed << " frames " << forecast.framesAhead() << " section "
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

void drawShip(Game& g, const ShipPose& p) {
    const auto x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (p.facingLeft)
        g.m.putSprite(x + 3, y - 2, g.spr.sprShipLeft);
    else
        g.m.putSprite(x, y, g.spr.sprShipRight);
}

// The bomb sinks this far a pass.
constexpr float kBombMove = 1.5f;
// Where no shot has ever been.
constexpr float kNoShot = -1000;

// A bomb, a ship and maybe a shot already flying, as the pass before left them.
struct FireCase {
    float bombX, bombY;  // before this pass's move of the bomb
    ShipPose ship;
    std::optional<SeaForecast::Shot> flying;
};

std::string describe(const FireCase& c) {
    std::ostringstream out;
    out << "bomb at " << c.bombX << "," << c.bombY << ", ship at " << c.ship.x << "," << c.ship.y
        << (c.ship.facingLeft ? " facing left" : " facing right");
    if (c.flying)
        out << ", shot at " << c.flying->x << "," << c.flying->y << " by " << c.flying->dx;
    return out.str();
}

// The grid: ships all round the bomb's depth, on both sides of it and right beside it, facing
// both ways; shots flying into and past every edge of the ship's box, onto the ship's image,
// into the enemy ships and out of the lane at both ends, at whole and half pixels.
std::vector<FireCase> fireCases(const GameState& s) {
    std::vector<FireCase> cases;
    const float bombXs[] = {30, 150, 151.5f, 250};
    const float bombYs[] = {58, 98.5f, 139};
    for (float bx : bombXs)
        for (float by : bombYs) {
            const int x0 = static_cast<int>(bx), y0 = static_cast<int>(by + kBombMove);
            for (int dx : {-25, -1, 0, 1, 2, 30})
                for (int dy = -12; dy <= 2; ++dy)
                    for (bool left : {false, true})
                        cases.push_back({bx, by, {x0 + dx, y0 + dy, left, 2}, std::nullopt});
        }
    // Shots in flight meet a ship well away from the bomb, whose depth never fires.
    for (bool left : {false, true})
        for (const ShipPose ship : {ShipPose{100, 100, left, 0}, ShipPose{200, 31, left, 3}})
            for (float step : {kShotStep, -kShotStep})
                for (float hx : {-1.f, 0.f, 0.5f, 1.f, 6.f, 17.f, 33.f, 33.5f, 34.f, 35.f})
                    for (float hy :
                         {-3.f, -2.5f, -2.f, -1.5f, -1.f, 0.f, 4.f, 8.5f, 9.f, 9.5f, 10.f, 11.f}) {
                        const float x = static_cast<float>(ship.x) + hx - step;
                        const float y = static_cast<float>(ship.y) + hy;
                        cases.push_back({150, 40, ship, SeaForecast::Shot{x, y, step}});
                    }
    // Out of the lane at both ends, and into the section's enemy ships.
    const ShipPose away{150, 160, false, 0};
    for (float y : {60.f, 60.5f, 120.f})
        for (float end : {3.f, 4.f, 4.5f, 5.f, 5.5f, 309.5f, 310.f, 310.5f, 311.f, 312.f}) {
            const float step = end < 150 ? -kShotStep : kShotStep;
            cases.push_back({150, 40, away, SeaForecast::Shot{end - step, y, step}});
        }
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const std::size_t j = slot(s.section, k);
        for (float hx = -4; hx <= 12; hx += 0.5f)
            for (float hy : {-3.f, -2.f, 0.f, 6.f, 11.f, 12.f})
                for (float step : {kShotStep, -kShotStep})
                    cases.push_back(
                        {150, 40, away,
                         SeaForecast::Shot{s.enemyX[j] + hx - step, s.enemyY[j] + hy, step}});
    }
    return cases;
}

// The model of the bomb's fire, held against the game's own: over the grid, a pass of the
// game and the model's forecast of it agree on whether a shot is fired, where it flies, where
// it ends harmlessly and when it hits the ship.
TEST(AutopilotModel, AShotFliesAsTheGamesFire) {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path());
    startUp(fx.g);
    fx.g.s.section = 7;
    buildSectionScreen(fx.g);
    drawShip(fx.g, poseOf(fx.g.s));  // taken off; each case draws its own
    int notFired = 0, fired = 0, flying = 0, outOfLane = 0, metDrawn = 0, hits = 0;
    const auto cases = fireCases(fx.g.s);
    for (const FireCase& c : cases) {
        const std::string what = describe(c);
        GameCopy copy(fx.m, fx.g);
        Game& g = copy.game;
        GameState& s = g.s;
        s.shipX = static_cast<float>(c.ship.x);
        s.shipY = static_cast<float>(c.ship.y);
        s.facingLeft = c.ship.facingLeft ? 1 : 0;
        s.headingRight = c.ship.facingLeft ? 0 : 1;
        s.shipSpeed = static_cast<float>(c.ship.speed);
        drawShip(g, c.ship);
        s.bombActive = 1;
        s.bombShip = 1;
        s.bombX = c.bombX;
        s.bombY = c.bombY;
        s.bombDY = kBombMove;
        s.bombTargetY = 190;
        g.m.putSprite(s.bombX, s.bombY, g.spr.sprBomb);
        s.enemyShotPrevX = kNoShot;
        if (c.flying) {
            s.enemyShotActive = 1;
            s.enemyShotX = c.flying->x;
            s.enemyShotY = c.flying->y;
            s.enemyShotDX = c.flying->dx;
            g.m.putSprite(s.enemyShotX, s.enemyShotY, g.spr.sprDot);
        }

        SeaForecast forecast;
        forecast.foresee(copy.machine, g, 1);
        ASSERT_EQ(forecast.framesAhead(), 1) << what;
        SeaForecast::Shot shot = c.flying.value_or(SeaForecast::Shot{});
        const bool lives = forecast.shotFlies(1, c.ship, shot);

        toggleEnemyMap(g);
        blinkRuler(g);
        animateEnemyShips(g);
        updateEruption(g);
        toggleEnemyMap(g);
        updateBomb(g);
        updateEnemyFire(g);

        if (!c.flying && s.enemyShotPrevX != kNoShot) ++fired;
        ASSERT_EQ(lives, s.shipLost != 1) << what;
        if (s.shipLost == 1) {
            ++hits;
            continue;
        }
        ASSERT_EQ(shot.dx != 0, s.enemyShotActive == 1) << what;
        if (s.enemyShotActive == 1) {
            ++flying;
            EXPECT_EQ(shot.x, s.enemyShotX) << what;
            EXPECT_EQ(shot.y, s.enemyShotY) << what;
            EXPECT_EQ(shot.dx, s.enemyShotDX) << what;
        } else if (s.enemyShotPrevX == kNoShot) {
            ++notFired;
        } else if (s.enemyShotX < 5 || s.enemyShotX > 310) {
            ++outOfLane;
        } else {
            ++metDrawn;
        }
    }
    // The grid reaches every outcome, the firing ones included.
    EXPECT_GT(notFired, 500);
    EXPECT_GT(fired, 500);
    EXPECT_GT(flying, 1000);
    EXPECT_GE(outOfLane, 18);
    EXPECT_GT(metDrawn, 300);
    EXPECT_GT(hits, 500);
}

// One campaign of the autopilot on the golden assets, for the cavern's searches to be held
// against along the way.
struct GoldenCampaign {
    fixture::FixtureDir dir;
    // The options are written before the machine is made.
    bool optionsWritten =
        (fixture::autopilotOptions(std::filesystem::path(SEAWARD_TEST_DATA_DIR) / "golden-assets",
                                   1, dir),
         true);
    HeadlessHost host{std::vector<ScriptEvent>{}};
    Machine machine{[this] {
                        MachineSettings settings;
                        settings.dataDir = dir.path();
                        settings.mainProgram = dir.mainProgram();
                        return settings;
                    }(),
                    &host};
    Game game{machine};
    Autopilot autopilot{game, 1};
    CaveTimedSearch search;
    static constexpr int kMaxFrames = 700;
};

// The cavern's search through the bars, held against the game: through a campaign on the
// golden assets, from places all along the visit, the keys to each target left (and after
// the hit, out of the cavern) do what the search says when the game plays them, with no diver
// lost, and no search allowed a frame fewer finds a way.
TEST(AutopilotModel, ACavernPlanThroughTheBarsHitsWhenTheGamePlaysIt) {
    GoldenCampaign run;
    HeadlessHost& host = run.host;
    Game& game = run.game;
    CaveTimedSearch& search = run.search;
    int checked = 0, hits = 0, exits = 0, cavernReads = 0;
    host.onKeyRead = [&](Machine& m, std::uint64_t n) {
        const GameState& s = game.s;
        if (s.inCave == 1 && ++cavernReads % 5 == 1) {
            const DiverPose from = diverPoseOf(s);
            const bool afterHit = s.caveTargetHit == 1;
            for (int target = afterHit ? 0 : 1; target <= (afterHit ? 0 : 6); ++target) {
                if (target > 0 && s.caveTargetCleared[static_cast<std::size_t>(target)] == 1)
                    continue;
                const auto keys = search.plan(game, m.screen().page(), from, target, afterHit,
                                              GoldenCampaign::kMaxFrames);
                if (!keys) continue;
                const std::string what = "reading " + std::to_string(n) + " target " +
                                         std::to_string(target) + ", " +
                                         std::to_string(keys->size()) + " keys";
                ++checked;
                ASSERT_FALSE(keys->empty()) << what;
                const auto out = rehearse(m, game, resumeCave, *keys, keys->size() + 1);
                EXPECT_FALSE(out.lost) << what;
                if (afterHit) {
                    EXPECT_TRUE(out.visitEnded) << what;
                    EXPECT_EQ(out.reads, keys->size()) << what;
                    ++exits;
                } else {
                    EXPECT_EQ(out.state.caveTargetHit, 1) << what;
                    ++hits;
                    const int frames = static_cast<int>(keys->size());
                    EXPECT_FALSE(
                        search.plan(game, m.screen().page(), from, target, false, frames - 1))
                        << what << ": a shorter way was there";
                }
            }
        }
        run.autopilot.beforeKeyRead(m, n);
    };
    const RunResult result = runGame(game);
    ASSERT_EQ(result.outcome, Outcome::HandedOver) << result.message;
    EXPECT_GT(hits, 20);
    EXPECT_GT(exits, 5);
    EXPECT_GT(checked, hits + exits - 1);
}

// Where the floor holds the diver, and where a hit's lift takes it, decide the cavern's plans:
// from the first reading of a golden campaign's cavern visit, with the diver put down at the
// floor and just above it, each target's keys, played by the model, end in its zone and, played
// by the game, hit it with no diver lost; and with a speck of wall put where a plan's hit
// would lift the diver's highest probe, the new plan still hits and keeps the diver.
TEST(AutopilotModel, ACavernPlanKeepsToTheFloorAndClearsItsLift) {
    GoldenCampaign run;
    HeadlessHost& host = run.host;
    Game& game = run.game;
    CaveTimedSearch& search = run.search;
    bool done = false;
    int floorPlans = 0, liftPlans = 0;
    // Plans for target and holds them against the model and the game; the diver's hit pose.
    auto check = [&](const GameCopy& at, int target, const std::string& what) {
        const GameState& s = at.game.s;
        const DiverPose from = diverPoseOf(s);
        const auto keys = search.plan(at.game, at.machine.screen().page(), from, target, false,
                                      GoldenCampaign::kMaxFrames);
        std::optional<DiverPose> end;
        if (!keys) return end;
        std::optional<DiverPose> pose = from;
        for (const std::string& key : *keys) {
            EXPECT_TRUE(pose) << what;
            if (!pose) return end;
            pose = stepDiver(*pose, key, false);
        }
        const auto u = static_cast<std::size_t>(target);
        EXPECT_TRUE(pose && inCaveTargetZone(s.caveTargetX[u], s.caveTargetY[u],
                                             static_cast<float>(pose->x),
                                             static_cast<float>(pose->y2 / 2.0)))
            << what << ": the keys end out of the zone, " << keys->size() << " keys";
        const auto out = rehearse(at.machine, at.game, resumeCave, *keys, keys->size() + 2);
        EXPECT_FALSE(out.lost) << what << ", " << keys->size() << " keys";
        EXPECT_EQ(out.state.caveTargetHit, 1) << what << ", " << keys->size() << " keys";
        end = pose;
        return end;
    };
    host.onKeyRead = [&](Machine& m, std::uint64_t n) {
        const GameState& s = game.s;
        if (!done && s.inCave == 1) {
            done = true;
            const auto highest = static_cast<std::size_t>(
                std::min_element(s.diverProbeDY.begin() + 1, s.diverProbeDY.begin() + 6) -
                s.diverProbeDY.begin());
            for (int target = 1; target <= 6; ++target) {
                const auto u = static_cast<std::size_t>(target);
                if (s.caveTargetCleared[u] == 1) continue;
                // Down at the floor and just above it, across the cavern.
                for (const float y : {kCaveFloor, kCaveFloor - 0.5f, kCaveFloor - 1})
                    for (const float x : {s.shipX, s.shipX - 40, s.shipX - 120}) {
                        GameCopy moved(m, game);
                        GameState& ms = moved.game.s;
                        moved.machine.putSprite(ms.shipX, ms.shipY, moved.game.spr.sprDiver);
                        ms.shipX = ms.prevShipX = x;
                        ms.shipY = ms.prevShipY = y;
                        moved.machine.putSprite(x, y, moved.game.spr.sprDiver);
                        const std::string what = "reading " + std::to_string(n) + " target " +
                                                 std::to_string(target) + " from " +
                                                 std::to_string(x) + "," + std::to_string(y);
                        if (check(moved, target, what)) ++floorPlans;
                    }
                // A speck of wall where the hit would lift the highest probe.
                GameCopy walled(m, game);
                const auto hit = check(walled, target, "target " + std::to_string(target));
                if (!hit) continue;
                const int px = hit->x + static_cast<int>(std::lround(s.diverProbeDX[highest]));
                const int py = (hit->y2 + 1) / 2 - static_cast<int>(kDiverLiftOnHit) +
                               static_cast<int>(std::lround(s.diverProbeDY[highest]));
                walled.machine.screen().setPixel(px, py, 1);
                if (check(walled, target,
                          "target " + std::to_string(target) + " walled at " + std::to_string(px) +
                              "," + std::to_string(py)))
                    ++liftPlans;
            }
        }
        run.autopilot.beforeKeyRead(m, n);
    };
    const RunResult result = runGame(game);
    ASSERT_EQ(result.outcome, Outcome::HandedOver) << result.message;
    EXPECT_TRUE(done);
    EXPECT_GT(floorPlans, 15);
    EXPECT_GT(liftPlans, 3);
}

}  // namespace
}  // namespace seaward
