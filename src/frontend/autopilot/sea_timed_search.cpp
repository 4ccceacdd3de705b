/*
 * Searches for keys that bring the ship to a goal while the forecast frames go by, one layer of
 * poses per frame. plan() first has measure() count the steps from every place to the goal on the
 * still chart; then expand() tries each key from each pose against that frame's hazards, and
 * prune() keeps the nearest poses and some spread over the sea. Reaching the goal ends the search
 * at once. Otherwise the plan leads to the nearest pose of the last layer that could be filled,
 * marked as not reached. The marks, layers and lists are members reused from call to call, so one
 * object runs one search at a time.
 */
#include "frontend/autopilot/sea_timed_search.h"

#include <algorithm>
#include <array>

#include "finale/finale.h"
#include "frontend/autopilot/page_pixels.h"
#include "hostiles/hostiles.h"
#include "play/play.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
constexpr std::uint16_t kFar = 0xffff;
constexpr std::uint16_t kWall = 0xfffe;  // in the measure only: never reached
// How many poses each frame of the search keeps, the nearest to the goal first; a few dozen
// find the ways hundreds did, in a tenth of the time.
constexpr std::size_t kBeam = 40;
// And how many more it keeps spread over the sea, one for each patch of this size.
constexpr std::size_t kSpread = 30;
constexpr int kPatch = 6;
// How long after a ram, and with how many poses at most, the ship is seen to live on.
constexpr int kFramesAfterRam = 30;
constexpr std::size_t kAfterRamBeam = 60;

bool ramming(const SeaGoal& goal) {
    return goal.kind == SeaGoal::Kind::Ram || goal.kind == SeaGoal::Kind::AnyRam;
}

}  // namespace

// The marks are sized once here; each layer starts afresh through nextFrame() rather than with a
// new allocation.
SeaTimedSearch::SeaTimedSearch()
    : seen_(kShipPoses),
      seenAfterRam_(kShipPoses),
      patches_(static_cast<std::size_t>(kH / kPatch + 1) * (kW / kPatch) * 2) {}

std::optional<TimedPlan> SeaTimedSearch::plan(const Game& g, const SeaChart& chart,
                                              const SeaForecast& forecast, const ShipPose& from,
                                              const SeaGoal& goal) {
    if (!chart.onScreen(from.x, from.y)) return std::nullopt;
    // The helpers read these members instead of taking arguments, so they must be set before
    // measure() and toGoal() run. They point at the caller's objects, which have to last through
    // the call.
    g_ = &g;
    chart_ = &chart;
    forecast_ = &forecast;
    goal_ = goal;
    measure();
    const GameState& s = g.s;
    SeaForecast::Shot shot;
    // A shot already in flight is followed from its present place. Only the direction is taken
    // from the game; the step is the fixed one.
    if (s.enemyShotActive == 1) {
        shot.x = s.enemyShotX;
        shot.y = s.enemyShotY;
        shot.dx = s.enemyShotDX > 0 ? kShotStep : -kShotStep;
    }
    layers_.start({from, shot, -1, 0, toGoal(from)});
    for (int f = 1; forecast.reaches(f); ++f) {
        std::vector<Node>& next = layers_.open();
        // Each pose has at most one child per key, so this room is enough and the layer does not
        // move while expand() fills it.
        next.reserve(layers_.last().size() * kSeaKeys.size());
        if (auto reached = expand(f, next)) return reached;
        // The empty layer is not closed, so the last layer remains the one before it and a partial
        // plan can still be made from there.
        if (next.empty()) break;
        prune(next);
        layers_.close();
    }
    // Without a layer after the start there is no key to give.
    if (layers_.depth() < 2) return std::nullopt;
    const auto& last = layers_.last();
    // Equal distances go to the earlier node, since only a smaller one replaces the best.
    std::size_t best = 0;
    for (std::size_t i = 1; i < last.size(); ++i)
        if (last[i].toGoal < last[best].toGoal) best = i;
    return unwind(best, std::nullopt, false);
}

// Judges the place alone, without facing or speed, because it only seeds the measure. Exits and
// the dive spot must also be open, while a ramming place cannot be, as its probes have to touch
// the enemy ship.
bool SeaTimedSearch::isGoalPlace(int x, int y) const {
    const GameState& s = g_->s;
    const SeaChart& chart = *chart_;
    switch (goal_.kind) {
        case SeaGoal::Kind::Ram:
            return chart.ramsOnly(x, y, goal_.enemySlot);
        case SeaGoal::Kind::AnyRam:
            for (int k = 1; k <= kShipsPerSection; ++k) {
                const std::size_t j = slot(s.section, k);
                if (s.enemyDown[j] != 1 && chart.ramsOnly(x, y, j)) return true;
            }
            return false;
        case SeaGoal::Kind::DiveSpot:
            return atDiveSpot(static_cast<float>(x)) && chart.open(x, y);
        // One pass at full speed from there leaves the section.
        case SeaGoal::Kind::ExitLeft:
            return x - kFullSpeed < kShipLeftEdge && chart.open(x, y) &&
                   (!goal_.exitHeight || *goal_.exitHeight == y);
        case SeaGoal::Kind::ExitRight:
            return x + kFullSpeed > kShipRightEdge && chart.open(x, y) &&
                   (!goal_.exitHeight || *goal_.exitHeight == y);
    }
    return false;
}

// Spreads outward from all goal places at once, breadth-first, so each place gets its least number
// of steps. Time, facing and speed are left out: the result ranks poses and promises nothing about
// when the ship arrives.
void SeaTimedSearch::measure() {
    constexpr int climb = static_cast<int>(kShipClimb);
    static_assert(climb <= SeaChart::kOpenPad);
    constexpr int stride = SeaChart::kOpenStride;
    // The places no probe meets anything at are far until reached; the rest are walls.
    const std::vector<std::uint8_t>& open = chart_->openPadded();
    toGoal_.resize(open.size());
    static_assert(kFar == kWall + 1);
    // An open place, byte 1, becomes 0xfffe + 1 = 0xffff, which is kFar; a closed one, byte 0,
    // stays kWall. That is why the two constants must be neighbours.
    for (std::size_t i = 0; i < open.size(); ++i)
        toGoal_[i] = static_cast<std::uint16_t>(kWall + open[i]);
    auto& queue = places_;
    queue.clear();
    // A ram's places lie near the enemy ships it may ram, an exit's near its edge, the dive
    // spot's over it: the rest need no asking.
    SeaChart::Box box{0, static_cast<int>(kShipTopRow), kW - 1, kH - 1};
    if (ramming(goal_)) {
        // Starts inside out and grows to hold the box of each enemy ship that counts. If none
        // does, it stays inside out, the loops over the box do not run, and no place gets a
        // distance.
        SeaChart::Box near{kW, kH, -1, -1};
        for (int k = 1; k <= kShipsPerSection; ++k) {
            const std::size_t j = slot(g_->s.section, k);
            if (goal_.kind == SeaGoal::Kind::Ram ? j != goal_.enemySlot : g_->s.enemyDown[j] == 1)
                continue;
            const SeaChart::Box b = chart_->ramPlaces(j);
            if (b.x0 > b.x1) continue;
            near = {std::min(near.x0, b.x0), std::min(near.y0, b.y0), std::max(near.x1, b.x1),
                    std::max(near.y1, b.y1)};
        }
        box = {std::max(box.x0, near.x0), std::max(box.y0, near.y0), std::min(box.x1, near.x1),
               std::min(box.y1, near.y1)};
    } else {
        const auto xs = static_cast<float>(kFullSpeed);
        // The columns are narrowed from both ends only to save work; isGoalPlace() still decides
        // on each place that remains.
        auto across = [&](int x) {
            const auto fx = static_cast<float>(x);
            switch (goal_.kind) {
                case SeaGoal::Kind::ExitLeft:
                    return fx - xs < kShipLeftEdge;
                case SeaGoal::Kind::ExitRight:
                    return fx + xs > kShipRightEdge;
                case SeaGoal::Kind::DiveSpot:
                    return atDiveSpot(fx);
                default:
                    return true;
            }
        };
        while (box.x0 <= box.x1 && !across(box.x0)) ++box.x0;
        while (box.x1 >= box.x0 && !across(box.x1)) --box.x1;
    }
    auto at = [](int x, int y) { return (y + SeaChart::kOpenPad) * stride + x; };
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (chart_->onScreen(x, y) && isGoalPlace(x, y)) {
                // Zero is written even over a wall, which a ramming place is. The spread then
                // starts there but passes no other wall.
                toGoal_[static_cast<std::size_t>(at(x, y))] = 0;
                queue.push_back(at(x, y));
            }
    // Eight neighbours, each one climb away across, up or down, or both. From a single goal place
    // only places at whole multiples of the climb get a number. The padding is at least one climb
    // wide, so a step off the screen meets a wall instead of the next row.
    constexpr std::array<int, 8> steps{
        -climb * stride - climb, -climb * stride, -climb * stride + climb, -climb, climb,
        climb * stride - climb,  climb * stride,  climb * stride + climb};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        const auto d = static_cast<std::uint16_t>(toGoal_[static_cast<std::size_t>(i)] + 1);
        for (const int step : steps) {
            auto& n = toGoal_[static_cast<std::size_t>(i + step)];
            // Anything but kFar is a wall or already has a distance that is no larger, so the
            // first number written stands.
            if (n != kFar) continue;
            n = d;
            queue.push_back(i + step);
        }
    }
}

std::uint16_t SeaTimedSearch::toGoal(const ShipPose& p) const {
    // The ship can be at a place the chart calls closed, since the chart marks all looks of an
    // enemy ship and the frame shows one. Such a pose ranks as far away but is not refused.
    const std::uint16_t d =
        toGoal_[static_cast<std::size_t>((p.y + SeaChart::kOpenPad) * SeaChart::kOpenStride + p.x)];
    return d == kWall ? kFar : d;
}

bool SeaTimedSearch::leavesAsWanted(int exit, const ShipPose& from) const {
    const bool wanted = (exit < 0 && goal_.kind == SeaGoal::Kind::ExitLeft) ||
                        (exit > 0 && goal_.kind == SeaGoal::Kind::ExitRight);
    return wanted && (!goal_.exitHeight || *goal_.exitHeight == from.y);
}

std::optional<TimedPlan> SeaTimedSearch::expand(int f, std::vector<Node>& next) {
    const SeaForecast& forecast = *forecast_;
    const std::vector<Node>& layer = layers_.last();
    // Marks last for one frame only: the same pose a frame later meets other hazards and counts as
    // new.
    seen_.nextFrame();
    for (std::size_t n = 0; n < layer.size(); ++n) {
        const auto parent = static_cast<std::int32_t>(n);
        for (std::uint8_t k = 0; k < kSeaKeys.size(); ++k) {
            int exit = 0;
            const auto to = stepPose(layer[n].pose, static_cast<SeaKey>(k), &exit);
            if (!to) {
                if (leavesAsWanted(exit, layer[n].pose)) return unwind(n, k, true);
                continue;
            }
            if (!chart_->onScreen(to->x, to->y)) continue;
            // Within a frame a pose belongs to the first node and key to get there, along with
            // that node's shot; later arrivals are dropped before the costlier tests.
            if (!seen_.markFirst(poseIndex(*to))) continue;
            // Each child follows its own copy, because shotFlies() moves the shot and its path
            // depends on where the ship has been.
            SeaForecast::Shot shot = layer[n].shot;
            if (!forecast.shotFlies(f, *to, shot)) continue;
            const Node node{*to, shot, parent, k, toGoal(*to)};
            const bool clear = forecast.probesClear(f, to->x, to->y);
            // A ram is looked for only where the probes meet something. If rams() refuses it, the
            // pose is dropped on the next line like any other collision.
            if (!clear && ramming(goal_) && rams(f, *to, shot)) return reach(next, node);
            if (!clear) continue;
            if (goal_.kind == SeaGoal::Kind::DiveSpot && atDiveSpot(static_cast<float>(to->x)))
                return reach(next, node);
            next.push_back(node);
        }
    }
    return std::nullopt;
}

void SeaTimedSearch::prune(std::vector<Node>& next) {
    if (next.size() <= kBeam) return;
    // The selection runs on small entries, the distance and where the node is: it orders them
    // as it would the nodes themselves, since it only ever compares the distances.
    order_.resize(next.size());
    for (std::size_t i = 0; i < next.size(); ++i)
        order_[i] = {next[i].toGoal, static_cast<std::uint32_t>(i)};
    // This only divides the entries: the first 40 are no farther than the rest, but neither part
    // is sorted. The spread below therefore takes its patches in no set order of distance.
    std::nth_element(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(kBeam),
                     order_.end(),
                     [](const Ranked& a, const Ranked& b) { return a.toGoal < b.toGoal; });
    kept_.clear();
    for (std::size_t i = 0; i < kBeam; ++i) kept_.push_back(next[order_[i].node]);
    // Moving and stopped poses count as different patches.
    patches_.nextFrame();
    // At most 70 nodes stay. The first 40 do not mark their patches, so one of the spread may
    // share a patch with them. Without the spread, a search stuck behind an obstacle could lose
    // every pose that leads round it.
    for (std::size_t i = kBeam; i < order_.size() && kept_.size() < kBeam + kSpread; ++i) {
        const Node& node = next[order_[i].node];
        const ShipPose& p = node.pose;
        // On a screen 320 wide, (100, 50) lies in patch 50 / 6 * 53 + 100 / 6 = 8 * 53 + 16 = 440,
        // which gives mark 880 when moving and 881 when stopped.
        const auto patch = static_cast<std::size_t>(p.y / kPatch * (kW / kPatch) + p.x / kPatch);
        if (!patches_.markFirst(patch * 2 + (p.speed == 0 ? 1 : 0))) continue;
        kept_.push_back(node);
    }
    // Copied back, so that every layer keeps the storage it grew to.
    next.assign(kept_.begin(), kept_.end());
}

// The layer is cut down to the one node that got there, so it has index 0 once the layer is closed
// and the keys can be traced back from it.
TimedPlan SeaTimedSearch::reach(std::vector<Node>& next, const Node& node) {
    next.assign(1, node);
    layers_.close();
    return unwind(0, std::nullopt, true);
}

TimedPlan SeaTimedSearch::unwind(std::size_t index, std::optional<std::uint8_t> lastKey,
                                 bool reached) const {
    return TimedPlan{layers_.unwind(kSeaKeys, index, lastKey), reached};
}

bool SeaTimedSearch::rams(int f, const ShipPose& p, const SeaForecast::Shot& shot) {
    const GameState& s = g_->s;
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const std::size_t j = slot(s.section, k);
        if (goal_.kind == SeaGoal::Kind::Ram && j != goal_.enemySlot) continue;
        // The long look ahead comes last, after the two quick tests. For AnyRam a refusal goes on
        // to the next ship.
        if (forecast_->afloat(f, j) && chart_->ramsOnly(p.x, p.y, j) &&
            livesOnAfterRam(f, p, shot, j))
            return true;
    }
    return false;
}

// A ram is only worth it where the ship can live on after it, for a while, clear of
// everything but the rammed enemy and of the bomb's shots.
bool SeaTimedSearch::livesOnAfterRam(int f, const ShipPose& p, const SeaForecast::Shot& shot,
                                     std::size_t enemy) {
    // Only pose and shot are kept, with no parent, since the answer is yes or no and no keys are
    // needed.
    struct Alive {
        ShipPose pose;
        SeaForecast::Shot shot;
    };
    std::vector<Alive> alive{{p, shot}};
    // After a ram in frame 10 this covers frames 11 to 40, or fewer where the forecast ends
    // sooner. Running out of forecast counts as living on, so a ram in the last frame passes
    // without a test.
    for (int t = f + 1; t <= f + kFramesAfterRam && forecast_->reaches(t); ++t) {
        seenAfterRam_.nextFrame();
        std::vector<Alive> next;
        for (const Alive& a : alive) {
            for (std::uint8_t k = 0; k < kSeaKeys.size(); ++k) {
                int exit = 0;
                const auto to = stepPose(a.pose, static_cast<SeaKey>(k), &exit);
                // Leaving the section does not count as living on here, even where the goal's next
                // step might be an exit.
                if (!to || !chart_->onScreen(to->x, to->y)) continue;
                if (!seenAfterRam_.markFirst(poseIndex(*to))) continue;
                SeaForecast::Shot nextShot = a.shot;
                if (!forecast_->probesClearOnceRammed(t, to->x, to->y, enemy) ||
                    !forecast_->shotFlies(t, *to, nextShot))
                    continue;
                next.push_back({*to, nextShot});
                // The cap takes poses in the order found, without ranking them, so a narrow way
                // out can be missed and the ram refused.
                if (next.size() >= kAfterRamBeam) break;
            }
            if (next.size() >= kAfterRamBeam) break;
        }
        if (next.empty()) return false;
        alive = std::move(next);
    }
    return true;
}

}  // namespace seaward
