/*
 * Steers the ship by typing at most one key before a keyboard reading and logs it with the
 * reading's number, which gives a script of the run. A plan of keys from planSea is kept while the
 * ship's pose matches the forecast, and replan makes a new one when it does not. safest then
 * rehearses the plan from the present state and swaps it for an escape when the ship would be
 * lost.
 */
#include "sea_helm.h"

#include <algorithm>
#include <cmath>

#include "frontend/autopilot/rehearsal.h"
#include "frontend/common/key_script.h"

namespace seaward::sea {

namespace {

constexpr std::size_t kHorizon = 12;
constexpr int kEscapeSteps = 40;
// The order matters in the last resort of safest: the first key that survives wins, but among keys
// that lose the ship after equally many readings the later one wins.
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
    // A plan holds while the ship is where the last key should have put it; a lost ship, a new
    // section or a used-up plan asks for a new one.
    if (!expected_ || !(*expected_ == pose) || planSection_ != s.section ||
        planShips_ != s.shipsLeft || planPos_ >= plan_.size()) {
        replan(machine, {SeaGoal::Kind::ExitRight, 0});
    }
    return safest(machine);
}

std::string Helm::wreck(Machine& machine) {
    const GameState& s = g_.s;
    const ShipPose pose = poseOf(s);
    // A higher score is taken as a ram by the present ship. Once that ship is lost, shipsLeft
    // differs from rammedWith_ and the hunt starts again.
    if (s.score > lastScore_) rammedWith_ = s.shipsLeft;
    lastScore_ = s.score;
    if (rammedWith_ != s.shipsLeft) {
        // Ram the nearest enemy ship of the section that can be reached.
        if (!expected_ || !(*expected_ == pose) || planSection_ != s.section ||
            planShips_ != s.shipsLeft || planKills_ != s.killCount || planPos_ >= plan_.size()) {
            plan_.clear();
            std::vector<std::size_t> slots;
            for (int k = 1; k <= kShipsPerSection; ++k)
                if (s.enemyDown[slot(s.section, k)] != 1) slots.push_back(slot(s.section, k));
            std::sort(slots.begin(), slots.end(), [&](std::size_t a, std::size_t b) {
                auto d = [&](std::size_t j) {
                    return std::abs(s.enemyX[j] - s.shipX) + std::abs(s.enemyY[j] - s.shipY);
                };
                return d(a) < d(b);
            });
            for (std::size_t j : slots) {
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
    // If planSea finds nothing the plan stays empty, and planPos_ 0 >= size 0 brings another
    // attempt at the next reading.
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
    std::vector<std::string> planned(plan_.begin() + static_cast<std::ptrdiff_t>(planPos_),
                                     plan_.end());
    auto survives = [&](const std::vector<std::string>& keys, std::size_t horizon) {
        return !rehearse(machine, g_, resumeSea, keys, horizon).lost;
    };
    // The first key is used now, so planPos_ starts at 1 and expected_ is the pose after that key;
    // keys must not be empty.
    auto follow = [&](std::vector<std::string> keys) {
        plan_ = std::move(keys);
        planPos_ = 1;
        int exit = 0;
        expected_ = stepPose(poseOf(s), plan_.front(), &exit);
        return plan_.front();
    };
    if (!planned.empty() && survives(planned, kHorizon)) return follow(planned);
    // The plan meets trouble: a few rows up or down first, typically to a height from which
    // the way on into the next section is open, or out of a shot's lane.
    for (int rows = 1; rows <= kEscapeSteps; ++rows) {
        for (const char* way : {"8", "2"}) {
            // Three rows up are tried as 8, 8, 8, plus S when stopped, then 12 more readings;
            // short detours come first.
            std::vector<std::string> keys(static_cast<std::size_t>(rows), way);
            if (s.shipSpeed == 0) keys.push_back("S");
            if (survives(keys, keys.size() + kHorizon)) return follow(keys);
        }
    }
    // Otherwise the key that keeps the ship longest.
    std::size_t bestReads = 0;
    std::string key;
    for (const auto& k : kKeys) {
        const RehearsalOutcome out = rehearse(machine, g_, resumeSea, {k}, kHorizon);
        if (!out.lost) return follow({k});
        // bestReads starts at 0 and the test is >=, so key is set even when out.reads is 0.
        if (out.reads >= bestReads) bestReads = out.reads, key = k;
    }
    return follow({key});
}

}  // namespace seaward::sea
