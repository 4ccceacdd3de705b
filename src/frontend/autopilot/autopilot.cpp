#include "frontend/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "finale/finale.h"
#include "frontend/autopilot/cave_planner.h"
#include "frontend/autopilot/rehearsal.h"
#include "frontend/autopilot/sea_forecast.h"
#include "play/play.h"

namespace seaward {
namespace {

// How many readings ahead every choice is tried out.
// Long enough to see a volcano's debris coming after its twelve frames of shaking.
constexpr std::size_t kSeaHorizon = 16;
// The cavern's bars open and close over dozens of frames: look further ahead there.
constexpr std::size_t kCaveHorizon = 40;
// How far ahead the sea's hazards are foreseen when a plan is made.
constexpr int kForecastFrames = 200;
// The longest plan tried out to its end at once.
constexpr std::size_t kLongestCheck = 700;

int ringDistance(int from, int to, int step) {
    int d = 0;
    for (int s = from; s != to; s = step > 0 ? sectionEastOf(s) : sectionWestOf(s)) ++d;
    return d;
}

bool afloat(const GameState& s, std::size_t enemy) {
    return s.enemyDown[enemy] != 1;
}

// SEAWARD_AUTOPILOT_TRACE=1 prints every decision on stderr.
bool trace() {
    static const bool on = std::getenv("SEAWARD_AUTOPILOT_TRACE") != nullptr;
    return on;
}

}  // namespace

Autopilot::Autopilot(Game& game, int campaigns) : g_(game), campaigns_(campaigns) {}

std::string Autopilot::beforeKeyRead(Machine& machine, std::uint64_t) {
    const GameState& s = g_.s;
    if (lastShipsLeft_ >= 0 && s.shipsLeft < lastShipsLeft_)
        shipsLost_ += lastShipsLeft_ - s.shipsLeft;
    lastShipsLeft_ = s.shipsLeft;
    if (s.inCave == 1 && s.caveTargetHit == 1) visitDone_ = true;
    if (s.inCave == 0 && visitDone_) {
        visitDone_ = false;
        ++completed_;
    }
    std::string key;
    if (completed_ >= campaigns_) {
        key = "Q";
    } else if (s.inCave == 1) {
        key = chooseCave(machine);
    } else {
        key = chooseSea(machine);
    }
    if (trace())
        std::fprintf(stderr,
                     "read %llu section %d cave %d ship %.1f,%.1f left %d speed %.0f kills %d "
                     "ships %d lost %d plan %zu/%zu key '%s'\n",
                     static_cast<unsigned long long>(machine.keyReads()), s.section, s.inCave,
                     s.shipX, s.shipY, s.facingLeft, s.shipSpeed, s.killCount, s.shipsLeft,
                     s.shipLost, planPos_, plan_.size(), key.c_str());
    if (!key.empty()) machine.keyboard().type(key);
    return key;
}

void Autopilot::replanSea(Machine& machine) {
    const GameState& s = g_.s;
    planVerified_ = false;
    plan_.clear();
    planPos_ = 0;
    planSection_ = s.section;
    planKills_ = s.killCount;
    planInCave_ = false;
    const SeaChart chart(g_, machine.screen().page());
    forecast_.foresee(machine, g_, kForecastFrames);
    const SeaForecast& forecast = forecast_;
    const ShipPose from = poseOf(s);
    // A goal the hazards keep out of reach for now is neared as far as they allow, unless
    // a later one can be reached.
    std::optional<std::vector<std::string>> approach;
    auto tryGoal = [&](const SeaGoal& goal) {
        auto plan = seaSearch_.plan(g_, chart, forecast, from, goal);
        if (!plan) return false;
        if (!plan->reachesGoal) {
            if (!approach) approach = std::move(plan->keys);
            return false;
        }
        plan_ = std::move(plan->keys);
        return true;
    };
    struct ApproachIfNothingElse {
        std::optional<std::vector<std::string>>& approach;
        std::vector<std::string>& plan;
        ~ApproachIfNothingElse() {
            if (plan.empty() && approach) plan = std::move(*approach);
        }
    } approachIfNothingElse{approach, plan_};
    // Leaves towards target; when the neighbour is the target, at a height from which the
    // ship can go on there.
    auto exitToward = [&](int target, bool right) {
        const SeaGoal::Kind kind = right ? SeaGoal::Kind::ExitRight : SeaGoal::Kind::ExitLeft;
        const int neighbour = right ? sectionEastOf(s.section) : sectionWestOf(s.section);
        if (neighbour == target) {
            const SeaGoal::Kind there =
                s.killCount == kEnemyShips ? SeaGoal::Kind::DiveSpot : SeaGoal::Kind::AnyRam;
            const auto heights = exitHeights(g_, chart, from, right);
            const auto y = entryHeight(machine, g_, neighbour, right, from.speed, there, heights);
            if (y && tryGoal({kind, 0, *y})) return true;
        }
        return tryGoal({kind, 0, std::nullopt});
    };
    auto nearer = [&](int target) {
        return ringDistance(s.section, target, 1) <= ringDistance(s.section, target, -1);
    };

    if (s.killCount == kEnemyShips) {
        if (s.section == kDiveSection && tryGoal({SeaGoal::Kind::DiveSpot, 0, std::nullopt}))
            return;
        const bool right = s.section == kDiveSection || nearer(kDiveSection);
        if (exitToward(kDiveSection, right) || exitToward(kDiveSection, !right)) return;
        return;
    }
    std::vector<std::size_t> slots;
    for (int k = 1; k <= kShipsPerSection; ++k)
        if (afloat(s, slot(s.section, k))) slots.push_back(slot(s.section, k));
    std::sort(slots.begin(), slots.end(), [&](std::size_t a, std::size_t b) {
        auto d = [&](std::size_t j) {
            return std::abs(s.enemyX[j] - s.shipX) + std::abs(s.enemyY[j] - s.shipY);
        };
        return d(a) < d(b);
    });
    for (std::size_t j : slots)
        if (tryGoal({SeaGoal::Kind::Ram, j, std::nullopt})) return;
    // The ships here cannot be reached from this side: cross to the far side and come
    // back in from there.
    if (!slots.empty()) {
        const bool farRight = !arrivedFromRight_;
        if (exitToward(0, farRight) || exitToward(0, !farRight)) return;
    }
    // Nothing left here: on to the nearest section with a ship afloat.
    int target = s.section;
    int best = 99;
    for (int t = 1; t <= kSections; ++t) {
        if (t == s.section) continue;
        bool any = false;
        for (int k = 1; k <= kShipsPerSection; ++k) any = any || afloat(s, slot(t, k));
        const int d = std::min(ringDistance(s.section, t, 1), ringDistance(s.section, t, -1));
        if (any && d < best) {
            best = d;
            target = t;
        }
    }
    const bool right = nearer(target);
    if (exitToward(target, right)) return;
    exitToward(target, !right);
}

std::string Autopilot::chooseSea(Machine& machine) {
    const GameState& s = g_.s;
    const ShipPose pose = poseOf(s);
    const bool offPlan = !expected_ || !(*expected_ == pose);
    if (s.section != planSection_) arrivedFromRight_ = pose.x >= kShipRightEdge;
    // A torpedo (typed by someone else) that comes or goes changes what the forecast saw.
    const bool torpedoChanged = (s.torpedoActive == 1) != torpedoSeen_;
    torpedoSeen_ = s.torpedoActive == 1;
    if (planInCave_ || offPlan || torpedoChanged || planSection_ != s.section ||
        planKills_ != s.killCount || planPos_ >= plan_.size()) {
        replanSea(machine);
    }
    std::vector<std::string> planned(plan_.begin() + static_cast<std::ptrdiff_t>(planPos_),
                                     plan_.end());
    const std::string key = safest(machine, planned, {"", "8", "2", "S", "4", "6"}, false);
    if (!planned.empty() && key == planned.front()) {
        ++planPos_;
    } else {
        plan_.clear();
        planPos_ = 0;
    }
    int exit = 0;
    expected_ = stepPose(pose, key, &exit);
    return key;
}

void Autopilot::replanCave(Machine& machine) {
    const GameState& s = g_.s;
    planVerified_ = false;
    plan_.clear();
    planPos_ = 0;
    planInCave_ = true;
    planCaveHit_ = s.caveTargetHit;
    const DiverPose from = diverPoseOf(s);
    const bool afterHit = s.caveTargetHit == 1;
    auto route = [&](BarMode bars) -> std::optional<std::vector<std::string>> {
        const CaveChart chart(g_, machine.screen().page(), bars);
        if (afterHit) return planCave(chart, from, 0, true);
        // The floor targets first: the upper ones lie behind the bars.
        for (int i = 1; i <= 6; ++i) {
            if (s.caveTargetCleared[static_cast<std::size_t>(i)] == 1) continue;
            if (auto keys = planCave(chart, from, i, false)) return keys;
        }
        return std::nullopt;
    };
    if (auto keys = route(BarMode::Whole)) {
        plan_ = std::move(*keys);
        return;
    }
    // Through the bars: a way in time, with the bars opening and closing as they will.
    if (afterHit) {
        if (auto keys = caveSearch_.plan(g_, machine.screen().page(), from, 0, true,
                                         static_cast<int>(kLongestCheck)))
            plan_ = std::move(*keys);
        return;
    }
    for (int i = 1; i <= 6; ++i) {
        if (s.caveTargetCleared[static_cast<std::size_t>(i)] == 1) continue;
        if (auto keys = caveSearch_.plan(g_, machine.screen().page(), from, i, false,
                                         static_cast<int>(kLongestCheck))) {
            plan_ = std::move(*keys);
            return;
        }
    }
}

std::string Autopilot::chooseCave(Machine& machine) {
    const GameState& s = g_.s;
    const DiverPose pose = diverPoseOf(s);
    if (!planInCave_ || planCaveHit_ != s.caveTargetHit || pose.x != caveX_ || pose.y2 != caveY2_ ||
        planPos_ >= plan_.size()) {
        replanCave(machine);
    }
    std::vector<std::string> planned(plan_.begin() + static_cast<std::ptrdiff_t>(planPos_),
                                     plan_.end());
    const std::string key = safest(machine, planned, {"", "8", "2", "4", "6"}, true);
    if (!planned.empty() && key == planned.front()) {
        ++planPos_;
    } else {
        plan_.clear();
        planPos_ = 0;
    }
    const auto next = stepDiver(pose, key, s.caveTargetHit == 1);
    caveX_ = next ? next->x : -1;
    caveY2_ = next ? next->y2 : -1;
    return key;
}

std::string Autopilot::safest(Machine& machine, const std::vector<std::string>& planned,
                              const std::vector<std::string>& alternatives, bool inCave) {
    const ResumeFromRead resume = inCave ? ResumeFromRead(resumeCave) : ResumeFromRead(resumeSea);
    // The game is deterministic: a plan found safe to its end stays safe while it is followed.
    if (!planned.empty()) {
        if (planVerified_) return planned.front();
        ++rehearsals_;
        const auto out =
            rehearse(machine, g_, resume, planned, std::min(planned.size(), kLongestCheck));
        if (trace())
            std::fprintf(stderr,
                         "  plan of %zu: lost %d after %zu at %.1f,%.1f hit %d ships %d ended %d "
                         "first loss %zu\n",
                         planned.size(), out.lost, out.reads, out.state.shipX, out.state.shipY,
                         out.state.caveTargetHit, out.state.shipsLeft, out.visitEnded,
                         out.firstLossRead);
        if (!out.lost) {
            planVerified_ = true;
            return planned.front();
        }
        // A loss far down the plan is no reason to stop now: the plan is tried again next time.
        if (out.reads >= (inCave ? kCaveHorizon : kSeaHorizon)) return planned.front();
    }
    // Otherwise each key held for the whole horizon, and each pressed once.
    const std::size_t kHorizon = inCave ? kCaveHorizon : kSeaHorizon;
    std::vector<std::vector<std::string>> tries;
    if (inCave) {
        // Hovering: up once, then sinking back over three frames.
        std::vector<std::string> hover;
        while (hover.size() < kHorizon) hover.insert(hover.end(), {"8", "", "", ""});
        tries.push_back(hover);
    }
    for (const auto& k : alternatives) tries.push_back(std::vector<std::string>(kHorizon, k));
    for (const auto& k : alternatives) tries.push_back({k});
    if (!inCave) {
        for (const char* k : {"2", "8"}) {
            std::vector<std::string> stopThen(kHorizon, k);
            stopThen.front() = "S";
            tries.push_back(stopThen);
        }
    }
    std::size_t bestReads = 0;
    std::string bestKey;
    for (std::size_t t = 0; t < tries.size(); ++t) {
        const auto& keys = tries[t];
        ++rehearsals_;
        const RehearsalOutcome out = rehearse(machine, g_, resume, keys, kHorizon);
        if (trace())
            std::fprintf(stderr, "  try '%s' (+%zu) lost %d reads %zu at section %d %.0f,%.0f\n",
                         keys.front().c_str(), keys.size() - 1, out.lost, out.reads,
                         out.state.section, out.state.shipX, out.state.shipY);
        if (!out.lost) return keys.front();
        if (out.reads > bestReads) {
            bestReads = out.reads;
            bestKey = keys.front();
        }
    }
    return bestKey;
}

}  // namespace seaward
