/*
 * Plays the game by itself, choosing one key before each keyboard reading. beforeKeyRead counts
 * finished campaigns and asks chooseSea or chooseCave for a key; these keep following plan_ while
 * the game matches what was predicted, and otherwise plan afresh. The plan is a proposal: safest
 * rehearses it first, then single keys, and its answer is what gets typed. When that is not the
 * plan's next key, the plan is dropped. The sea and the cave share plan_ and planPos_, so
 * planInCave_ tells whose plan it is.
 */
#include "frontend/headless/autopilot.h"

#include <algorithm>
#include <cmath>

#include "frontend/headless/cave_planner.h"
#include "frontend/headless/rehearsal.h"

namespace seaward {
namespace {

// How many readings ahead every choice is tried out.
constexpr std::size_t kHorizon = 10;

int ringDistance(int from, int to, int step) {
    int d = 0;
    // Sections form a ring of 1 to 13: from 12 to 2 is 3 steps with step 1 (13, 1, 2) and 10 with
    // step -1. The target must lie within the ring, or the loop would not end.
    for (int s = from; s != to; s = (s - 1 + step + 13) % 13 + 1) ++d;
    return d;
}

bool afloat(const GameState& s, int slot) {
    return s.enemyDown[static_cast<std::size_t>(slot)] != 1;
}

}  // namespace

Autopilot::Autopilot(Game& game, int campaigns) : g_(game), campaigns_(campaigns) {}

void Autopilot::beforeKeyRead(Machine& machine, std::uint64_t) {
    const GameState& s = g_.s;
    // A hit in the cave is remembered and counted at the first reading outside it, so a visit
    // counts once however many readings follow the hit.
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
    if (!key.empty()) machine.keyboard().type(key);
}

void Autopilot::replanSea(Machine& machine) {
    const GameState& s = g_.s;
    plan_.clear();
    planPos_ = 0;
    planSection_ = s.section;
    planKills_ = s.killCount;
    planInCave_ = false;
    const SeaChart chart(g_, machine.screen().page());
    const ShipPose from = poseOf(s);
    std::vector<SeaGoal> goals;
    // 39 is 13 sections of 3 slots: no enemy is left to seek, so the goal is the dive in section
    // 13 or the shorter way there.
    if (s.killCount == 39) {
        if (s.section == 13) {
            goals.push_back({SeaGoal::Kind::DiveSpot, 0});
        } else {
            const bool right = ringDistance(s.section, 13, 1) <= ringDistance(s.section, 13, -1);
            goals.push_back({right ? SeaGoal::Kind::ExitRight : SeaGoal::Kind::ExitLeft, 0});
        }
    } else {
        // Nearest enemy ship of this section first.
        std::vector<int> slots;
        for (int k = 1; k <= 3; ++k)
            if (afloat(s, s.section * 10 + k)) slots.push_back(s.section * 10 + k);
        std::sort(slots.begin(), slots.end(), [&](int a, int b) {
            auto d = [&](int j) {
                return std::abs(s.enemyX[static_cast<std::size_t>(j)] - s.shipX) +
                       std::abs(s.enemyY[static_cast<std::size_t>(j)] - s.shipY);
            };
            return d(a) < d(b);
        });
        for (int j : slots) goals.push_back({SeaGoal::Kind::Ram, j});
        // Then towards the nearest section that still has one afloat.
        int best = 99;
        bool right = true;
        for (int t = 1; t <= 13; ++t) {
            if (t == s.section) continue;
            bool any = false;
            for (int k = 1; k <= 3; ++k) any = any || afloat(s, t * 10 + k);
            if (!any) continue;
            const int dr = ringDistance(s.section, t, 1), dl = ringDistance(s.section, t, -1);
            if (std::min(dr, dl) < best) {
                best = std::min(dr, dl);
                right = dr <= dl;
            }
        }
        goals.push_back({right ? SeaGoal::Kind::ExitRight : SeaGoal::Kind::ExitLeft, 0});
    }
    // Last resort: the other exit, should no earlier goal have a plan. After a DiveSpot this is
    // ExitLeft.
    goals.push_back({goals.back().kind == SeaGoal::Kind::ExitLeft ? SeaGoal::Kind::ExitRight
                                                                  : SeaGoal::Kind::ExitLeft,
                     0});
    // The first goal with a plan wins, so their order is the preference. With none, plan_ stays
    // empty and safest is left with single keys.
    for (const SeaGoal& goal : goals) {
        if (auto keys = planSea(g_, chart, from, goal)) {
            plan_ = std::move(*keys);
            return;
        }
    }
}

std::string Autopilot::chooseSea(Machine& machine) {
    const GameState& s = g_.s;
    const ShipPose pose = poseOf(s);
    // expected_ is the pose predicted after the last key; the rest of the plan was computed from
    // that pose and does not fit a ship found elsewhere.
    const bool offPlan = !expected_ || !(*expected_ == pose);
    if (planInCave_ || offPlan || planSection_ != s.section || planKills_ != s.killCount ||
        planPos_ >= plan_.size()) {
        replanSea(machine);
    }
    std::vector<std::string> planned(plan_.begin() + static_cast<std::ptrdiff_t>(planPos_),
                                     plan_.end());
    const std::string key = safest(machine, planned, {"", "8", "2", "S", " ", "4", "6"}, false);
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
    plan_.clear();
    planPos_ = 0;
    planInCave_ = true;
    planCaveHit_ = s.caveTargetHit;
    const DiverPose from = diverPoseOf(s);
    for (const bool wholeBars : {true, false}) {
        const CaveChart chart(g_, machine.screen().page(), wholeBars);
        if (s.caveTargetHit == 1) {
            if (auto keys = planCave(chart, from, 0, true)) {
                plan_ = std::move(*keys);
                return;
            }
            continue;
        }
        std::optional<std::vector<std::string>> best;
        for (int i = 1; i <= 6; ++i) {
            if (s.caveTargetCleared[static_cast<std::size_t>(i)] == 1) continue;
            // Uncleared targets are all planned for and the fewest keys win; a tie keeps the lower
            // number.
            auto keys = planCave(chart, from, i, false);
            if (keys && (!best || keys->size() < best->size())) best = std::move(keys);
        }
        if (best) {
            plan_ = std::move(*best);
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
    std::vector<std::vector<std::string>> tries;
    if (!planned.empty()) tries.push_back(planned);
    for (const auto& k : alternatives) {
        // Skipped as the plan already starts with this key. So a returned key equal to the plan's
        // first one means that the plan itself was chosen, which the callers rely on to advance
        // planPos_.
        if (!planned.empty() && k == planned.front()) continue;
        tries.push_back({k});
    }
    std::size_t bestReads = 0;
    std::string bestKey = tries.front().front();
    for (const auto& keys : tries) {
        ++rehearsals_;
        const RehearsalOutcome out = rehearse(machine, g_, resume, keys, kHorizon);
        // The first try that survives the horizon wins, so the alternatives are listed by
        // preference. If all are lost, the one that lasted the most readings is taken, the earlier
        // one on a tie.
        if (!out.lost) return keys.front();
        if (out.reads > bestReads) {
            bestReads = out.reads;
            bestKey = keys.front();
        }
    }
    return bestKey;
}

}  // namespace seaward
