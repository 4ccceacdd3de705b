/*
 * Numbers the ship's states on the sea, remembers which were met and moves from one to the next.
 * StateSpace folds a state into one index, marks it on the first visit and stacks it until next
 * hands it out, so a search loops on next and visits what it finds. Steering works out one pass of
 * movement with speeds held by index, and Voyage joins both to the section screens and the ship's
 * probes.
 */
#include "sea_space.h"

#include <algorithm>

#include "hostiles/hostiles.h"
#include "play/play.h"

namespace seaward::assets {
namespace {

constexpr int kLeftEdge = static_cast<int>(kShipLeftEdge);
constexpr int kRightEdge = static_cast<int>(kShipRightEdge);
constexpr int kTopRow = static_cast<int>(kShipTopRow);
constexpr int kClimb = static_cast<int>(kShipClimb);

}  // namespace

std::string sectionName(int s) {
    return cat("section ", num(s));
}

// Sorting and dropping doubles comes first, so 5, 3, 4, 9, 4 becomes "3-5, 9".
std::string ranges(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::string text;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (!text.empty()) text.append(", ");
        text.append(num(values[i]));
        if (j > i) text.append(cat("-", num(values[j])));
        i = j + 1;
    }
    return text;
}

StateSpace::StateSpace(int speeds, int firstSection, int sections)
    : speeds_(speeds),
      first_(firstSection),
      seen_(static_cast<std::size_t>(sections * kSunkSets * kFacings * speeds * kScreenHeight *
                                     kScreenWidth),
            0) {}

void StateSpace::clear() {
    std::fill(seen_.begin(), seen_.end(), 0);
    todo_.clear();
}

// Mixed radix with x counting fastest, then y, speed, facing, sunk set and section. In the first
// section with the rest zero, x 5 and y 2 give 2 * 320 + 5 = 645. Nothing is range-checked: an x
// of 320 would land on the next row.
std::uint32_t StateSpace::index(const State& t) const {
    return static_cast<std::uint32_t>(
        (((((t.s - first_) * kSunkSets + t.sunk) * kFacings + t.f) * speeds_ + t.v) *
             kScreenHeight +
         t.y) *
            kScreenWidth +
        t.x);
}

// Undoes index, so the divisions must peel off the fields in the reverse order of its
// multiplications.
State StateSpace::state(std::uint32_t i) const {
    State t{};
    t.x = static_cast<int>(i % kScreenWidth);
    i /= kScreenWidth;
    t.y = static_cast<int>(i % kScreenHeight);
    i /= kScreenHeight;
    t.v = static_cast<int>(i % static_cast<std::uint32_t>(speeds_));
    i /= static_cast<std::uint32_t>(speeds_);
    t.f = static_cast<int>(i % kFacings);
    i /= kFacings;
    t.sunk = static_cast<int>(i % kSunkSets);
    t.s = static_cast<int>(i / kSunkSets) + first_;
    return t;
}

void StateSpace::visit(const State& t) {
    auto& c = seen_[index(t)];
    // A state is stacked at most once between clears, which is what ends a search that sails in
    // circles.
    if (c) return;
    c = 1;
    todo_.push_back(index(t));
}

std::optional<State> StateSpace::next() {
    if (todo_.empty()) return std::nullopt;
    const std::uint32_t i = todo_.back();
    todo_.pop_back();
    return state(i);
}

Move Steering::steer(const State& t, int h, int vertical, bool toggle) const {
    const int v = speeds[static_cast<std::size_t>(t.v)];
    State n = t;
    bool right = t.f == 0;
    const bool wantsLeft = h == -1 || h == 2, wantsRight = h == 1 || h == 2;
    // A ship facing left runs this part even when steered right, and the next part takes it back:
    // from x 100 at speed 3 it goes to 97, then 100, now facing right. Turning from right to left
    // moves at once, to 97.
    if (!right || wantsLeft) {
        right = false;
        n.x -= v;
        // Crossing an edge ends the pass: height and speed carry over without the vertical move or
        // the toggle. The sunk set is filled in later by arrive.
        if (n.x < kLeftEdge) return {Leave::West, {sectionWestOf(t.s), 0, kRightEdge, t.y, 1, t.v}};
    }
    if (right || wantsRight) {
        right = true;
        n.x += v;
        if (n.x > kRightEdge) return {Leave::East, {sectionEastOf(t.s), 0, kLeftEdge, t.y, 0, t.v}};
    }
    n.f = right ? 0 : 1;
    if (toggle) n.v = toggled[static_cast<std::size_t>(t.v)];
    if (vertical > 0) n.y += kClimb;
    // An upward step that would pass the top row is dropped whole. Downward has no limit here;
    // sailEverywhere checks the bottom.
    if (vertical < 0 && n.y - kClimb >= kTopRow) n.y -= kClimb;
    return {Leave::Stays, n};
}

Steering steering(float firstSpeed) {
    Steering st;
    std::vector<float> found{firstSpeed};
    // The list grows while it is walked, so the loop goes by index and ends once toggling yields
    // no new speed. The first speed stays at index 0, where launchShips expects it.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const float t = toggledSpeed(found[i]);
        if (std::find(found.begin(), found.end(), t) == found.end()) found.push_back(t);
    }
    for (const float v : found) st.speeds.push_back(static_cast<int>(v));
    for (const float v : found) {
        const float t = toggledSpeed(v);
        st.toggled.push_back(
            static_cast<int>(std::find(found.begin(), found.end(), t) - found.begin()));
    }
    return st;
}

std::string moveName(const Steering& st, const State& from, int h, int vertical, bool toggle) {
    const Move mv = st.steer(from, h, vertical, toggle);
    std::vector<std::string> parts;
    if (mv.to.x != from.x) parts.push_back(mv.to.x > from.x ? "right" : "left");
    if (mv.to.y != from.y) parts.push_back(mv.to.y > from.y ? "down" : "up");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text.append(cat(i ? " and " : "", parts[i]));
    if (text.empty()) text = "staying";
    return cat(text, " at speed ", num(st.speeds[static_cast<std::size_t>(mv.to.v)]));
}

// The member order matters: speeds is counted from st, and space is sized by speeds. The screens
// and probes are held by reference and must outlive the voyage.
Voyage::Voyage(const SeaScreens& s, const ShipProbes& p, float firstSpeed)
    : seas(s),
      probes(p),
      st(steering(firstSpeed)),
      speeds(static_cast<int>(st.speeds.size())),
      shipBottom(std::max(p.right->height - 1, p.left->height - 3)),
      space(speeds, 1, kSections) {}

int Voyage::firstAfloatInBox(const SeaScreen& at, int sunk, int x, int y) const {
    for (int k = 1; k <= kShipsPerSection; ++k)
        if ((sunk & (1 << (k - 1))) == 0 &&
            inRamBox(static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(at.enemy[static_cast<std::size_t>(k)].x),
                     static_cast<float>(at.enemy[static_cast<std::size_t>(k)].y)))
            return k;
    return 0;
}

int Voyage::rams(const SeaScreen& at, int sunk, int x, int y, int f) const {
    // A ram that also touches scenery lets the ship live one more pass only, which no
    // player steers for.
    const int k = firstAfloatInBox(at, sunk, x, y);
    return k != 0 && probes.agree(at.noEnemies, x, y, f) ? k : 0;
}

}  // namespace seaward::assets
