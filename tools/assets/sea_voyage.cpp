/*
 * Searches everywhere the ship can sail and reports the places where the sea art makes the game
 * unfair or impossible. The ship's probes are copied out of the game first, then each section is
 * tested once for each set of sunk enemies, giving tables of the places where the ship floats. The
 * voyage check walks those tables from state to state, trying every input at every step, and notes
 * traps, ways off the screen and enemies that cannot be reached. Later passes ask that finished
 * search which states were reached, so they must follow it.
 */
#include "sea_voyage.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "finale/finale.h"
#include "frontend/common/png_file.h"
#include "hostiles/hostiles.h"
#include "play/play.h"

namespace seaward::assets {
namespace {

constexpr int kLeftEdge = static_cast<int>(kShipLeftEdge);
constexpr int kRightEdge = static_cast<int>(kShipRightEdge);
constexpr int kTopRow = static_cast<int>(kShipTopRow);
constexpr int kClimb = static_cast<int>(kShipClimb);

// Outside the image the result is 0, which leaves the screen's colour unchanged in an
// exclusive-or, just as if nothing were drawn there.
int spritePixel(const Sprite& sp, int x, int y) {
    return x < 0 || y < 0 || x >= sp.width || y >= sp.height ? 0 : sp.at(x, y);
}

std::string sectionName(int s) {
    return cat("section ", num(s));
}

// Values as "a-b, c" for a message.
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

// sunk has bit k - 1 set when enemy k of this section is sunk, so 3 means enemies 1 and 2. f is 0
// facing right and 1 facing left.
struct State {
    int s, sunk, x, y, f, v;  // v indexes the speeds
};

// Every state of the ship in a run of sections, one byte each.
class StateSpace {
  public:
    // The table has a byte for every combination, so its size is the product of all the ranges;
    // sections must be consecutive from firstSection.
    StateSpace(int speeds, int firstSection, int sections)
        : speeds_(speeds),
          first_(firstSection),
          seen_(static_cast<std::size_t>(sections * kSunkSets * kFacings * speeds * kScreenHeight *
                                         kScreenWidth),
                0) {}
    // Empties the waiting list as well, since a search may stop before it has used it up.
    void clear() {
        std::fill(seen_.begin(), seen_.end(), 0);
        todo_.clear();
    }
    // The fields are digits of one number, with x changing fastest and the section slowest. Each
    // has to be inside its range: an x equal to the screen width would read as x 0 of the next
    // row.
    std::uint32_t index(const State& t) const {
        return static_cast<std::uint32_t>(
            (((((t.s - first_) * kSunkSets + t.sunk) * kFacings + t.f) * speeds_ + t.v) *
                 kScreenHeight +
             t.y) *
                kScreenWidth +
            t.x);
    }
    // Takes the digits off in the opposite order to index, so the two must be changed together.
    State state(std::uint32_t i) const {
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
    bool was(const State& t) const { return seen_[index(t)] != 0; }
    // A state is marked when it is put on the list, not when it is taken off, so it is listed once
    // at most and the search ends.
    void visit(const State& t) {
        auto& c = seen_[index(t)];
        if (c) return;
        c = 1;
        todo_.push_back(index(t));
    }
    // Takes the newest state first; the order has no effect on which states are reached in the
    // end.
    std::optional<State> next() {
        if (todo_.empty()) return std::nullopt;
        const std::uint32_t i = todo_.back();
        todo_.pop_back();
        return state(i);
    }

  private:
    int speeds_;
    int first_;
    std::vector<std::uint8_t> seen_;
    std::vector<std::uint32_t> todo_;
};

enum class Leave { Stays, West, East };

// When the ship leaves, the target's sunk set is just 0, because the steering does not know what
// was sunk there; the caller fills it in.
struct Move {
    Leave leave;
    State to;
};

// One pass of the steering: the leftward part, the rightward part, the stop control, then
// up or down. h: -1 left, 1 right, 2 both (the stick one way, a key the other).
struct Steering {
    std::vector<int> speeds;  // pixels a pass, by index
    std::vector<int> toggled;

    // Turning takes effect in the same pass. Facing left and pressing right moves v left and then
    // v right, so the ship turns on the spot, while pressing left when facing right moves it left
    // at once.
    Move steer(const State& t, int h, int vertical, bool toggle) const {
        const int v = speeds[static_cast<std::size_t>(t.v)];
        State n = t;
        bool right = t.f == 0;
        const bool wantsLeft = h == -1 || h == 2, wantsRight = h == 1 || h == 2;
        if (!right || wantsLeft) {
            right = false;
            n.x -= v;
            // Leaving ends the pass here, before the stop control and the climb, so height and
            // speed carry over unchanged. A moving ship facing left at the left edge leaves even
            // if right is pressed, because the leftward part comes first.
            if (n.x < kLeftEdge)
                return {Leave::West, {sectionWestOf(t.s), 0, kRightEdge, t.y, 1, t.v}};
        }
        if (right || wantsRight) {
            right = true;
            n.x += v;
            if (n.x > kRightEdge)
                return {Leave::East, {sectionEastOf(t.s), 0, kLeftEdge, t.y, 0, t.v}};
        }
        n.f = right ? 0 : 1;
        // This pass has already moved at the old speed; the new one counts from the next pass.
        if (toggle) n.v = toggled[static_cast<std::size_t>(t.v)];
        // Downwards there is no limit here, so callers must test the row before they look it up.
        // Upwards, a climb that would pass the top row is refused.
        if (vertical > 0) n.y += kClimb;
        if (vertical < 0 && n.y - kClimb >= kTopRow) n.y -= kClimb;
        return {Leave::Stays, n};
    }
};

// The speeds the steering can give a ship that starts at its first speed, and what the
// stop control makes of each.
Steering steering(float firstSpeed) {
    Steering st;
    std::vector<float> found{firstSpeed};
    // The list grows while it is read, so the loop goes by index. It ends when toggling gives only
    // speeds already found.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const float t = toggledSpeed(found[i]);
        if (std::find(found.begin(), found.end(), t) == found.end()) found.push_back(t);
    }
    for (const float v : found) st.speeds.push_back(static_cast<int>(v));
    // This needs the finished list, since a speed can toggle to one found after it. If 4 and 0
    // toggled into each other, speeds would be 4, 0 and toggled 1, 0.
    for (const float v : found) {
        const float t = toggledSpeed(v);
        st.toggled.push_back(
            static_cast<int>(std::find(found.begin(), found.end(), t) - found.begin()));
    }
    return st;
}

// Together with the stop control these make 4 * 3 * 2 = 24 inputs for each state. Vertical -1 is
// up and 1 is down.
constexpr std::array<int, 4> kHorizontal = {0, -1, 1, 2};
constexpr std::array<int, 3> kVertical = {0, -1, 1};

}  // namespace

// A set of 2 gives "enemy 2" and 3 gives "enemies 1, 2".
std::string sunkName(int sunk) {
    std::vector<int> ks;
    for (int k = 1; k <= kShipsPerSection; ++k)
        if (sunk & (1 << (k - 1))) ks.push_back(k);
    if (ks.empty()) return "none";
    std::string text = ks.size() == 1 ? "enemy " : "enemies ";
    for (std::size_t i = 0; i < ks.size(); ++i) text.append(cat(i ? ", " : "", num(ks[i])));
    return text;
}

// Tells whether the ship could be at this place without drawing it: sprites are combined by
// exclusive-or, so the screen's colour and the image's give what each probe would see. Image
// colour 3 over screen colour 0 stays 3, but over 2 it becomes 1. The screen passed in must not
// hold the ship itself.
bool ShipProbes::agree(const Screen& screen, int x, int y, int f) const {
    for (std::size_t i = 0; i < 7; ++i) {
        const int c = screen.pixel(x + dx[i], y + dy[i]);
        // A probe that gets no colour from the screen counts as a hit, so the place is closed.
        if (c < 0) return false;
        // The left-facing image is drawn 3 right of and 2 above the ship's place.
        const int img =
            f == 0 ? spritePixel(*right, dx[i], dy[i]) : spritePixel(*left, dx[i] - 3, dy[i] + 2);
        if ((c ^ img) != colour[i]) return false;
    }
    return true;
}

ShipProbes shipProbes(const GameRig& rig) {
    ShipProbes p;
    // The images are pointed to, not copied, so the rig has to outlive the probes.
    p.right = &rig.g.spr.sprShipRight;
    p.left = &rig.g.spr.sprShipLeft;
    for (std::size_t i = 0; i < 7; ++i) {
        // The game's arrays count from 1, the probes here from 0.
        p.dx[i] = static_cast<int>(rig.g.s.shipProbeDX[i + 1]);
        p.dy[i] = static_cast<int>(rig.g.s.shipProbeDY[i + 1]);
        p.colour[i] = static_cast<int>(rig.g.s.shipProbeColour[i + 1]);
    }
    return p;
}

// Expects the section as the builder left it, with the ship facing right at its starting place and
// all enemies drawn. It works on a copy, so one built rig can serve for every sunk set.
SeaScreen seaScreen(const GameRig& built, int s, int sunk, const ShipProbes& probes) {
    const SpriteSet& spr = built.g.spr;
    const GameState& st = built.g.s;
    SeaScreen sea;
    Screen base = built.m.screen();
    // The builder has already drawn the ship, so drawing it again at the same place takes it away.
    base.putSprite(roundCoord(st.shipX), roundCoord(st.shipY), spr.sprShipRight);
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto j = slot(s, k);
        const auto kk = static_cast<std::size_t>(k);
        sea.afloat[kk] = (sunk & (1 << (k - 1))) == 0;
        sea.enemy[kk] = {static_cast<int>(st.enemyX[j]), static_cast<int>(st.enemyY[j])};
        // The builder drew every enemy in its first image; drawing it again removes it.
        base.putSprite(sea.enemy[kk].x, sea.enemy[kk].y, shownImage(spr, 0));
    }
    // Kept so that the voyage can tell an enemy from scenery: a place that agrees here is blocked
    // by enemies alone.
    sea.noEnemies = base;
    // enemyFrame runs 0 to 4; each value shows one of the images.
    std::vector<const Sprite*> images;
    for (int frame = 0; frame <= 4; ++frame) {
        const Sprite* image = &shownImage(spr, frame);
        // Images are compared by address, so frames that share one add a single look and the test
        // of the whole screen is not repeated for it.
        if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
    }
    // All the enemies afloat get the same image, and sunk ones are left out of the copy.
    const auto drawn = [&](const Sprite& image) {
        Screen screen = base;
        for (int k = 1; k <= kShipsPerSection; ++k)
            if (sea.afloat[static_cast<std::size_t>(k)])
                screen.putSprite(sea.enemy[static_cast<std::size_t>(k)].x,
                                 sea.enemy[static_cast<std::size_t>(k)].y, image);
        return screen;
    };
    for (const Sprite* image : images) sea.looks.push_back(drawn(*image));
    // The first pass animates the enemies once before the probes look.
    const Screen first = drawn(shownImage(spr, 1));
    const auto cells = static_cast<std::size_t>(kFacings * kScreenHeight * kScreenWidth);
    sea.open.assign(cells, 0);
    sea.openFirst.assign(cells, 0);
    for (int f = 0; f < kFacings; ++f)
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const auto i = static_cast<std::size_t>((f * kScreenHeight + y) * kScreenWidth + x);
                sea.openFirst[i] = probes.agree(first, x, y, f) ? 1 : 0;
                // A place is open only if the probes agree in every look, because the ship may
                // stay there while the enemies change. One that is open on the first pass alone is
                // kept in openFirst.
                bool ok = sea.openFirst[i] != 0;
                for (const Screen& l : sea.looks) ok = ok && probes.agree(l, x, y, f);
                sea.open[i] = ok ? 1 : 0;
            }
    return sea;
}

void checkVoyage(const GameRig& start, const SeaScreens& seas, const ShipProbes& probes,
                 Findings& out) {
    // The speeds come from the starting state, so the first speed has index 0.
    const Steering st = steering(start.g.s.shipSpeed);
    const int speeds = static_cast<int>(st.speeds.size());
    // Gives null for a section and set that has no screen, which the loops below skip.
    const auto sea = [&](int s, int sunk) -> const SeaScreen* {
        const auto& o = seas[static_cast<std::size_t>(s)][static_cast<std::size_t>(sunk)];
        return o ? &*o : nullptr;
    };
    // The lowest-numbered enemy afloat whose box holds the ship, or 0 if there is none; sunk ones
    // are passed over.
    const auto firstAfloatInBox = [&](const SeaScreen& at, int sunk, int x, int y) {
        for (int k = 1; k <= kShipsPerSection; ++k)
            if ((sunk & (1 << (k - 1))) == 0 &&
                inRamBox(static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(at.enemy[static_cast<std::size_t>(k)].x),
                         static_cast<float>(at.enemy[static_cast<std::size_t>(k)].y)))
                return k;
        return 0;
    };

    // The lowest row of the ship's image below its place; the left image is drawn 2 higher.
    const int shipBottom = std::max(probes.right->height - 1, probes.left->height - 3);
    // Covers all sections at once, because a voyage can pass from one to the next and come back.
    StateSpace space(speeds, 1, kSections);
    const int firstSpeed = 0;
    // A fresh ship appears after a loss wherever the ship was lost, whatever was sunk.
    for (int s = 1; s <= kSections; ++s) {
        std::vector<int> closed;
        // Each sunk set is a separate start, and the closed ones are gathered to be reported after
        // the loop.
        for (int sunk = 0; sunk < kSunkSets; ++sunk) {
            const SeaScreen* here = sea(s, sunk);
            if (!here) continue;
            if (here->isOpen(kFreshShipX, kFreshShipY, 0))
                space.visit({s, sunk, kFreshShipX, kFreshShipY, 0, firstSpeed});
            else
                closed.push_back(sunk);
        }
        for (const int sunk : closed)
            out.push_back(cat(sectionName(s), ": a fresh ship at (", num(kFreshShipX), ",",
                              num(kFreshShipY), ") is not on open water (sunk: ", sunkName(sunk),
                              ")"));
    }
    const GameState& g0 = start.g.s;
    const int startX = roundCoord(g0.shipX), startY = roundCoord(g0.shipY);
    // The game opens with nothing sunk, so only set 0 is a start here.
    if (const SeaScreen* here = sea(g0.section, 0)) {
        if (here->isOpen(startX, startY, 0))
            space.visit({g0.section, 0, startX, startY, 0, firstSpeed});
        else
            out.push_back(cat(sectionName(g0.section), ": the starting ship at (", num(startX), ",",
                              num(startY), ") is not on open water"));
    }

    // (section, side, height) -> what was sunk here and in the next section when the ship
    // is lost at once on arriving there.
    std::map<std::tuple<int, int, int>, std::set<std::pair<int, int>>> traps;
    // Places on open water where the ship came in from another section, kept for the test of
    // whether it can survive from there.
    std::vector<State> arrivals;
    // rammed[s][sunk][k]: from open water, enemy k is rammed with these sunk.
    std::array<std::array<std::array<bool, kShipsPerSection + 1>, kSunkSets>, kSections + 1>
        rammed{};
    std::array<std::vector<int>, kSections + 1> offScreen;

    // Ends because there are finitely many states and each is taken up once. What is marked by
    // then is the whole set of reachable states.
    while (const std::optional<State> next = space.next()) {
        const State t = *next;
        const SeaScreen& here = *sea(t.s, t.sunk);
        // A bomb can sink any ship afloat at any pass.
        for (int k = 1; k <= kShipsPerSection; ++k) {
            // One more enemy at a time is enough, since the new state is itself taken up later:
            // from set 1 a bomb on enemy 2 gives 3. An enemy already sunk leaves the set unchanged
            // and is passed over.
            const int sunk = t.sunk | (1 << (k - 1));
            if (sunk != t.sunk && sea(t.s, sunk)) space.visit({t.s, sunk, t.x, t.y, t.f, t.v});
        }
        for (const int h : kHorizontal)
            for (const int vertical : kVertical)
                for (const bool toggle : {false, true}) {
                    const Move mv = st.steer(t, h, vertical, toggle);
                    if (mv.leave != Leave::Stays) {
                        // Whatever the player sank there before, the next section lets the
                        // ship in or rams an enemy ship there.
                        for (int sunk = 0; sunk < kSunkSets; ++sunk) {
                            // A state remembers only its own section's sunk enemies, so each set
                            // that has a screen is tried for the next one.
                            const SeaScreen* there = sea(mv.to.s, sunk);
                            if (!there) continue;
                            State in = mv.to;
                            in.sunk = sunk;
                            if (there->isOpen(in.x, in.y, in.f)) {
                                // The question has to come before visit, which would mark the
                                // state and make the answer always yes.
                                if (!space.was(in)) arrivals.push_back(in);
                                space.visit(in);
                                continue;
                            }
                            // Open on the first pass but not in every look: the ship is not lost
                            // at once, so this is no trap, but the state is not followed further.
                            if (there->isOpenFirst(in.x, in.y, in.f)) continue;
                            const int k = firstAfloatInBox(*there, sunk, in.x, in.y);
                            // Agreeing once the enemies are gone means that they alone are in the
                            // way, so the arrival is a ram and goes on with that enemy sunk.
                            if (k != 0 && probes.agree(there->noEnemies, in.x, in.y, in.f)) {
                                in.sunk |= 1 << (k - 1);
                                space.visit(in);
                                continue;
                            }
                            // Keyed by the section left, the side and the height; the pair holds
                            // what was sunk on the two sides.
                            traps[{t.s, mv.leave == Leave::East ? 1 : -1, t.y}].insert(
                                {t.sunk, sunk});
                        }
                        continue;
                    }
                    const State& n = mv.to;
                    // Must come before the table lookup, as the steering does not limit the row
                    // downwards. States past the bottom are dropped here, which also keeps y
                    // inside the range that index needs.
                    if (n.y + shipBottom >= kScreenHeight) {
                        offScreen[static_cast<std::size_t>(t.s)].push_back(n.x);
                        continue;
                    }
                    if (here.isOpen(n.x, n.y, n.f)) {
                        space.visit(n);
                        continue;
                    }
                    // Probes that meet an enemy whose corner is the first in the box ram it.
                    // A ram that also touches scenery lets the ship live one more pass only,
                    // which no player steers for.
                    const int k = firstAfloatInBox(here, t.sunk, n.x, n.y);
                    // With no enemy in the box, or with scenery in the way as well, the move loses
                    // the ship and is not followed.
                    if (k == 0 || !probes.agree(here.noEnemies, n.x, n.y, n.f)) continue;
                    State after = n;
                    after.sunk |= 1 << (k - 1);
                    if (!sea(t.s, after.sunk)) continue;
                    space.visit(after);
                    // Noted under the set sunk before the ram. Rams on arrival from another
                    // section do not count here.
                    rammed[static_cast<std::size_t>(t.s)][static_cast<std::size_t>(t.sunk)]
                          [static_cast<std::size_t>(k)] = true;
                }
    }

    // Traps: the heights of one edge that fail with the same sunk enemies, named by the
    // fewest enemies sunk on either side that make them fail.
    std::map<std::tuple<int, int, std::set<std::pair<int, int>>>, std::vector<int>> trapHeights;
    for (const auto& [where, pairs] : traps) {
        const auto [s, side, y] = where;
        std::set<std::pair<int, int>> fewest;
        // A pair is dropped when another needs no more sunk on either side. With nothing sunk and
        // with enemy 1 sunk here, only the first is kept; if one pair needs enemy 1 here and the
        // other enemy 2 there, both stay and are joined by "or".
        for (const auto& p : pairs) {
            bool covered = false;
            for (const auto& q : pairs)
                covered = covered || (q != p && (q.first & p.first) == q.first &&
                                      (q.second & p.second) == q.second);
            if (!covered) fewest.insert(p);
        }
        // The minimal pairs are part of the key, so heights that fail for the same reason share
        // one message.
        trapHeights[{s, side, fewest}].push_back(y);
    }
    for (const auto& [where, ys] : trapHeights) {
        const auto& [s, side, fewest] = where;
        const int to = side > 0 ? sectionEastOf(s) : sectionWestOf(s);
        std::string sunk;
        for (const auto& [here, there] : fewest)
            sunk.append(cat(sunk.empty() ? "" : " or ", "sunk in ", sectionName(s), ": ",
                            sunkName(here), ", in ", sectionName(to), ": ", sunkName(there)));
        out.push_back(cat(sectionName(s), ": leaving ", side > 0 ? "east" : "west", " at height",
                          ys.size() > 1 ? "s " : " ", ranges(ys), " (", sunk,
                          ") arrives on something in ", sectionName(to), " and is lost at once"));
    }

    // An arrival on open water from which no move leads to a place the ship can stop at is
    // lost all the same.
    std::map<std::tuple<int, int, int>, std::vector<int>> doomed;  // (s, side, sunk) -> y
    // Each arrival gets its own small search with its own marks, because the large one also holds
    // states reached from elsewhere. The sunk set stays as it was on arrival, so neither bombs nor
    // rams count as a rescue.
    for (const State& a : arrivals) {
        std::set<std::tuple<int, int, int, int>> seen;
        std::vector<State> todo{a};
        bool saved = false;
        while (!todo.empty() && !saved) {
            const State t = todo.back();
            todo.pop_back();
            if (!seen.insert({t.x, t.y, t.f, t.v}).second) continue;
            // At speed 0 the ship can rest on open water, so reaching such a state is enough.
            if (st.speeds[static_cast<std::size_t>(t.v)] == 0) saved = true;
            for (const int h : kHorizontal)
                for (const int vertical : kVertical)
                    for (const bool toggle : {false, true}) {
                        const Move mv = st.steer(t, h, vertical, toggle);
                        if (mv.leave != Leave::Stays) {
                            // Leaving helps only if the search reached the place beyond. The
                            // target here has sunk set 0, so it is looked up with no enemy sunk
                            // there.
                            saved = saved || space.was(mv.to);
                            continue;
                        }
                        if (sea(t.s, t.sunk)->isOpen(mv.to.x, mv.to.y, mv.to.f))
                            todo.push_back(mv.to);
                    }
        }
        // An arrival is placed exactly on an edge, so x tells the side: the right edge means that
        // it came in from the east.
        if (!saved) doomed[{a.s, a.x == kRightEdge ? 1 : -1, a.sunk}].push_back(a.y);
    }
    for (const auto& [where, ys] : doomed) {
        const auto [s, side, sunk] = where;
        out.push_back(cat(sectionName(s), ": arriving at the ", side > 0 ? "east" : "west",
                          " edge at heights ", ranges(ys), " (sunk: ", sunkName(sunk),
                          ") the ship cannot be kept afloat"));
    }

    for (int s = 1; s <= kSections; ++s) {
        if (!offScreen[static_cast<std::size_t>(s)].empty())
            out.push_back(cat(sectionName(s), ": the ship can sail down off the screen at x ",
                              ranges(offScreen[static_cast<std::size_t>(s)])));
        for (int k = 1; k <= kShipsPerSection; ++k) {
            std::vector<std::string> without;
            for (int sunk = 0; sunk < kSunkSets; ++sunk) {
                // Sets in which this enemy is already sunk cannot ram it and are left out.
                if (sunk & (1 << (k - 1)) || !sea(s, sunk)) continue;
                if (!rammed[static_cast<std::size_t>(s)][static_cast<std::size_t>(sunk)]
                           [static_cast<std::size_t>(k)])
                    without.push_back(sunkName(sunk));
            }
            if (without.empty()) continue;
            const Point e = sea(s, 0) ? sea(s, 0)->enemy[static_cast<std::size_t>(k)] : Point{};
            std::string list;
            for (const std::string& w : without) list.append(cat(list.empty() ? "" : "; ", w));
            out.push_back(cat(sectionName(s), ": enemy ", num(k), " at (", num(e.x), ",", num(e.y),
                              ") cannot be rammed from open water the ship can reach (sunk: ", list,
                              ")"));
        }
        // Crossing, both ways, from where the ship comes in, with each set of enemies sunk.
        StateSpace crossing(speeds, s, 1);
        // Side 1 sails from the west edge to the east one, facing right at the start; -1 goes the
        // other way.
        for (const int side : {-1, 1}) {
            std::vector<std::string> stuck, never;
            for (int sunk = 0; sunk < kSunkSets; ++sunk) {
                if (!sea(s, sunk)) continue;
                crossing.clear();
                bool entered = false, across = false;
                for (int y = 0; y < kScreenHeight; ++y)
                    for (int v = 0; v < speeds; ++v) {
                        const State in = side > 0 ? State{s, sunk, kLeftEdge, y, 0, v}
                                                  : State{s, sunk, kRightEdge, y, 1, v};
                        // Starts only from edge states the voyage reached, at any height and
                        // speed, so an edge where the ship cannot come in is not taken for one it
                        // cannot leave.
                        if (space.was(in)) {
                            crossing.visit(in);
                            entered = true;
                        }
                    }
                while (const std::optional<State> next = crossing.next()) {
                    // One way across settles the question; what is still waiting goes at the next
                    // clear.
                    if (across) break;
                    const State t = *next;
                    for (const int h : kHorizontal)
                        for (const int vertical : kVertical)
                            for (const bool toggle : {false, true}) {
                                const Move mv = st.steer(t, h, vertical, toggle);
                                if (mv.leave == (side > 0 ? Leave::East : Leave::West))
                                    across = true;
                                // Leaving by either edge ends this path, so going back out through
                                // the edge of entry does not help.
                                if (mv.leave != Leave::Stays ||
                                    mv.to.y + shipBottom >= kScreenHeight)
                                    continue;
                                if (sea(s, t.sunk)->isOpen(mv.to.x, mv.to.y, mv.to.f)) {
                                    crossing.visit(mv.to);
                                    continue;
                                }
                                const int k =
                                    firstAfloatInBox(*sea(s, t.sunk), t.sunk, mv.to.x, mv.to.y);
                                if (k == 0 || !probes.agree(sea(s, t.sunk)->noEnemies, mv.to.x,
                                                            mv.to.y, mv.to.f))
                                    continue;
                                State after = mv.to;
                                after.sunk |= 1 << (k - 1);
                                // Enemies may be rammed out of the way during the crossing, but
                                // bombs are not tried here, so a way that only a bomb opens does
                                // not count.
                                if (sea(s, after.sunk)) crossing.visit(after);
                            }
                }
                if (!entered)
                    never.push_back(sunkName(sunk));
                else if (!across)
                    stuck.push_back(sunkName(sunk));
            }
            const char* from = side > 0 ? "west" : "east";
            const char* to = side > 0 ? "east" : "west";
            const auto joined = [](const std::vector<std::string>& v) {
                std::string list;
                for (const std::string& w : v) list.append(cat(list.empty() ? "" : "; ", w));
                return list;
            };
            // Reported only if no sunk set lets the ship in. If just some do not, those pass
            // without a message and the sets that do come in can still be reported as stuck.
            if (never.size() == static_cast<std::size_t>(kSunkSets))
                out.push_back(
                    cat(sectionName(s), ": the ship never comes in at the ", from, " edge"));
            else if (!stuck.empty())
                out.push_back(cat(sectionName(s), ": the ship cannot sail from the ", from,
                                  " edge to the ", to, " (sunk: ", joined(stuck), ")"));
        }
    }

    // The dive needs every ship sunk, those of the dive section too.
    const int allSunk = kSunkSets - 1;
    // Any height, facing and speed will do, as long as x is at the dive spot.
    bool dive = false;
    for (int y = 0; y < kScreenHeight && !dive; ++y)
        for (int f = 0; f < kFacings; ++f)
            for (int v = 0; v < speeds; ++v)
                for (int x = 0; x < kScreenWidth; ++x)
                    if (atDiveSpot(static_cast<float>(x)))
                        dive = dive || space.was({kDiveSection, allSunk, x, y, f, v});
    // Without a screen for this set nothing could have been reached there, so that case gives no
    // message.
    if (sea(kDiveSection, allSunk) && !dive)
        out.push_back(cat(sectionName(kDiveSection),
                          ": the dive spot cannot be reached with every enemy ship sunk"));

    // For the artist: where the ship's middle can be, drawn over each section.
    if (const char* dir = std::getenv("SEAWARD_ASSETS_REACH")) {
        for (int s = 1; s <= kSections; ++s) {
            if (!sea(s, 0)) continue;
            // A copy, so the marks do not get into the tables. They show the states with no enemy
            // sunk, over the first look of the enemies.
            Screen map = sea(s, 0)->looks.front();
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x)
                    for (int f = 0; f < kFacings; ++f)
                        for (int v = 0; v < speeds; ++v)
                            if (space.was({s, 0, x, y, f, v}) && x + 17 < kScreenWidth &&
                                y + 7 < kScreenHeight)
                                map.setPixel(x + 17, y + 7, 1);
            writePng(std::filesystem::path(dir) / cat("reach-", num(s), ".png"),
                     renderPicture(map.page(), 0, kCrtNormalSync, kCrtNormalRows));
        }
    }
}

}  // namespace seaward::assets
