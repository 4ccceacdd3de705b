#include "sea_helm.h"

#include <algorithm>
#include <cmath>

#include "frontend/headless/key_script.h"
#include "frontend/headless/rehearsal.h"

namespace seaward::sea {

namespace {

constexpr std::size_t kHorizon = 12;
const std::vector<std::string> kKeys = {"", "8", "2", "S", "4", "6"};

}  // namespace

Helm::Helm(Game& game, Aim aim) : g_(game), aim_(aim) {}

void Helm::beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
    const GameState& s = g_.s;
    if (s.inCave == 1) return;
    if (sections_.empty() || sections_.back() != s.section) sections_.push_back(s.section);
    const std::string key = choose(machine);
    if (key.empty()) return;
    machine.keyboard().type(key);
    ScriptEvent event;
    event.reading = readNumber;
    event.key = key;
    script_ += formatScriptEvent(event) + "\n";
}

std::string Helm::choose(Machine& machine) {
    const GameState& s = g_.s;
    if (aim_ == Aim::Wrecks) return wreck(machine);
    // Back in 13 after every other section: the voyage is over.
    if (s.section == 13 && sections_.size() >= 14) return "Q";
    const ShipPose pose = poseOf(s);
    if (!expected_ || !(*expected_ == pose) || planSection_ != s.section ||
        planShips_ != s.shipsLeft || planPos_ >= plan_.size()) {
        replan(machine, {SeaGoal::Kind::ExitRight, 0});
    }
    return safest(machine);
}

std::string Helm::wreck(Machine& machine) {
    const GameState& s = g_.s;
    const ShipPose pose = poseOf(s);
    if (s.score > lastScore_) rammedWith_ = s.shipsLeft;
    lastScore_ = s.score;
    if (rammedWith_ != s.shipsLeft) {
        // Ram the nearest enemy ship of the section that can be reached.
        if (!expected_ || !(*expected_ == pose) || planSection_ != s.section ||
            planShips_ != s.shipsLeft || planKills_ != s.killCount || planPos_ >= plan_.size()) {
            plan_.clear();
            std::vector<int> slots;
            for (int k = 1; k <= 3; ++k) {
                const int j = s.section * 10 + k;
                if (s.enemyDown[static_cast<std::size_t>(j)] != 1) slots.push_back(j);
            }
            std::sort(slots.begin(), slots.end(), [&](int a, int b) {
                auto d = [&](int j) {
                    return std::abs(s.enemyX[static_cast<std::size_t>(j)] - s.shipX) +
                           std::abs(s.enemyY[static_cast<std::size_t>(j)] - s.shipY);
                };
                return d(a) < d(b);
            });
            for (int j : slots) {
                replan(machine, {SeaGoal::Kind::Ram, j});
                if (!plan_.empty()) break;
            }
            if (plan_.empty()) replan(machine, {SeaGoal::Kind::ExitRight, 0});
        }
        return safest(machine);
    }
    // Rammed with this ship: now down into the scenery, under way.
    expected_.reset();
    return s.shipSpeed == 0 ? "S" : "2";
}

void Helm::replan(Machine& machine, const SeaGoal& goal) {
    const GameState& s = g_.s;
    plan_.clear();
    planPos_ = 0;
    planSection_ = s.section;
    planShips_ = s.shipsLeft;
    planKills_ = s.killCount;
    const SeaChart chart(g_, machine.screen().page());
    if (auto keys = planSea(g_, chart, poseOf(s), goal)) plan_ = std::move(*keys);
}

std::string Helm::safest(Machine& machine) {
    const GameState& s = g_.s;
    std::vector<std::vector<std::string>> tries;
    std::vector<std::string> planned(plan_.begin() + static_cast<std::ptrdiff_t>(planPos_),
                                     plan_.end());
    if (!planned.empty()) tries.push_back(planned);
    for (const auto& k : kKeys)
        if (planned.empty() || k != planned.front()) tries.push_back({k});
    std::size_t bestReads = 0;
    std::string key = tries.front().front();
    for (const auto& keys : tries) {
        const RehearsalOutcome out = rehearse(machine, g_, resumeSea, keys, kHorizon);
        if (!out.lost) {
            key = keys.front();
            break;
        }
        if (out.reads > bestReads) bestReads = out.reads, key = keys.front();
    }
    if (!planned.empty() && key == planned.front()) {
        ++planPos_;
    } else {
        plan_.clear();
        planPos_ = 0;
    }
    int exit = 0;
    expected_ = stepPose(poseOf(s), key, &exit);
    return key;
}

}  // namespace seaward::sea
