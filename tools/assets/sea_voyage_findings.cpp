// What the search over the sea found, as findings named by section and place.

#include <cstdlib>

#include "finale/finale.h"
#include "frontend/common/png_file.h"
#include "play/play.h"
#include "sea_space.h"

namespace seaward::assets {
namespace {

// Turns a finished Voyage into messages and, on request, pictures. Most reports read what the main
// search recorded (its visited states, rams, traps, arrivals and places off the screen) and append
// sentences to the findings, leaving the Voyage unchanged. Crossings and doomed arrivals need more
// than that record, so they run small searches of their own with the same steering, starting from
// states the main search already holds. The Voyage must therefore be filled before any report is
// called.
constexpr int kLeftEdge = static_cast<int>(kShipLeftEdge);
constexpr int kRightEdge = static_cast<int>(kShipRightEdge);

// The separator is a semicolon because one entry can hold commas itself: "enemy 2" and "enemies 1,
// 3" become "enemy 2; enemies 1, 3". An empty list gives an empty text.
std::string joined(const std::vector<std::string>& v) {
    std::string list;
    for (const std::string& w : v) list.append(cat(list.empty() ? "" : "; ", w));
    return list;
}

// From a state the search reached, the moves that stay in the section on open water or
// ram an enemy ship cleanly; into visit.
template <typename Visit>
bool stepWithin(const Voyage& v, const State& t, Leave goal, Visit&& visit) {
    bool across = false;
    // Dereferenced without a test, so the caller may only pass states whose section and sunk set
    // have a screen.
    const SeaScreen& here = *v.sea(t.s, t.sunk);
    for (const int h : kHorizontal)
        for (const int vertical : kVertical)
            for (const bool toggle : {false, true}) {
                const Move mv = v.st.steer(t, h, vertical, toggle);
                // Reaching the goal is only noted, and the state beyond the edge is never visited.
                // The remaining moves are still tried, so visit sees every follow-up even when the
                // result is true.
                if (mv.leave == goal) across = true;
                // A move that leaves, or that puts the ship's bottom on or below the last line's
                // end, ends here: with neither kind does the crossing go on inside the section.
                if (mv.leave != Leave::Stays || mv.to.y + v.shipBottom >= kScreenHeight) continue;
                if (here.isOpen(mv.to.x, mv.to.y, mv.to.f)) {
                    visit(mv.to);
                    continue;
                }
                // Zero means that no enemy is rammed here; otherwise k counts from 1, which is why
                // its bit is k - 1.
                const int k = v.rams(here, t.sunk, mv.to.x, mv.to.y, mv.to.f);
                if (k == 0) continue;
                State after = mv.to;
                // With enemy 1 already sunk (1), ramming enemy 3 gives 1 | 4 = 5. The search goes
                // on in that screen, where enemy 3 no longer blocks the way.
                after.sunk |= 1 << (k - 1);
                if (v.sea(t.s, after.sunk)) visit(after);
            }
    return across;
}

void reportOffScreen(const Voyage& v, int s, Findings& out) {
    if (!v.offScreen[static_cast<std::size_t>(s)].empty())
        out.push_back(cat(sectionName(s), ": the ship can sail down off the screen at x ",
                          ranges(v.offScreen[static_cast<std::size_t>(s)])));
}

void reportUnrammable(const Voyage& v, int s, Findings& out) {
    for (int k = 1; k <= kShipsPerSection; ++k) {
        std::vector<std::string> without;
        for (int sunk = 0; sunk < kSunkSets; ++sunk) {
            // Sets in which k is already sunk say nothing about ramming it. For k = 2 the mask is
            // 2, so sets 2 and 3 are passed over while 0 and 1 are tested.
            if (sunk & (1 << (k - 1)) || !v.sea(s, sunk)) continue;
            if (!v.rammed[static_cast<std::size_t>(s)][static_cast<std::size_t>(sunk)]
                         [static_cast<std::size_t>(k)])
                without.push_back(sunkName(sunk));
        }
        if (without.empty()) continue;
        // The place comes from the screen with all enemies afloat; if that one was not built, a
        // default Point is printed instead.
        const Point e = v.sea(s, 0) ? v.sea(s, 0)->enemy[static_cast<std::size_t>(k)] : Point{};
        out.push_back(cat(
            sectionName(s), ": enemy ", num(k), " at (", num(e.x), ",", num(e.y),
            ") cannot be rammed from open water the ship can reach (sunk: ", joined(without), ")"));
    }
}

// Crossing, both ways, from where the ship comes in, with each set of enemies sunk.
void reportCrossings(const Voyage& v, int s, Findings& out) {
    // One space serves both directions and every sunk set, so it has to be cleared before each run
    // or states of the last run would count as visited.
    StateSpace crossing(v.speeds, s, 1);
    for (const int side : {-1, 1}) {
        std::vector<std::string> stuck, never;
        for (int sunk = 0; sunk < kSunkSets; ++sunk) {
            if (!v.sea(s, sunk)) continue;
            crossing.clear();
            bool entered = false, across = false;
            for (int y = 0; y < kScreenHeight; ++y)
                for (int sp = 0; sp < v.speeds; ++sp) {
                    // Side 1 sails east: it starts at the left edge facing right (0). Side -1
                    // starts at the right edge facing left (1).
                    const State in = side > 0 ? State{s, sunk, kLeftEdge, y, 0, sp}
                                              : State{s, sunk, kRightEdge, y, 1, sp};
                    // Only entries the main search reached are seeds, so a height or speed the
                    // ship cannot arrive with does not make a crossing look possible.
                    if (v.space.was(in)) {
                        crossing.visit(in);
                        entered = true;
                    }
                }
            const Leave goal = side > 0 ? Leave::East : Leave::West;
            // Ends at the first state with a move over the far edge, or when no unexpanded state
            // is left. Enemies may be sunk on the way, so the set named in the finding is the one
            // at entry.
            while (!across)
                if (const std::optional<State> next = crossing.next())
                    across = stepWithin(v, *next, goal, [&](const State& n) { crossing.visit(n); });
                else
                    break;
            if (!entered)
                never.push_back(sunkName(sunk));
            else if (!across)
                stuck.push_back(sunkName(sunk));
        }
        const char* from = side > 0 ? "west" : "east";
        const char* to = side > 0 ? "east" : "west";
        // Sets without an entry are reported only when that holds for every set; otherwise they
        // are left out and the stuck ones are named.
        if (never.size() == static_cast<std::size_t>(kSunkSets))
            out.push_back(cat(sectionName(s), ": the ship never comes in at the ", from, " edge"));
        else if (!stuck.empty())
            out.push_back(cat(sectionName(s), ": the ship cannot sail from the ", from,
                              " edge to the ", to, " (sunk: ", joined(stuck), ")"));
    }
}

}  // namespace

// Traps: the heights of one edge that fail with the same sunk enemies, named by the fewest
// enemies sunk on either side that make them fail.
void reportTraps(const Voyage& v, Findings& out) {
    // The minimal pairs are part of the key, so heights that fail for the same reason share one
    // finding.
    std::map<std::tuple<int, int, std::set<std::pair<int, int>>>, std::vector<int>> trapHeights;
    for (const auto& [where, pairs] : v.traps) {
        const auto [s, side, y] = where;
        std::set<std::pair<int, int>> fewest;
        for (const auto& p : pairs) {
            bool covered = false;
            // A pair is covered when another pair's sunk enemies are a subset of its own on both
            // sides. Of (1,0), (3,0) and (2,4), the second is dropped because 1 lies within 3,
            // while (2,4) stays because 1 is not within 2.
            for (const auto& q : pairs)
                covered = covered || (q != p && (q.first & p.first) == q.first &&
                                      (q.second & p.second) == q.second);
            if (!covered) fewest.insert(p);
        }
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
}

// An arrival on open water from which no move leads to a place the ship can stop at is
// lost all the same.
void reportDoomedArrivals(const Voyage& v, Findings& out) {
    std::map<std::tuple<int, int, int>, std::vector<int>> doomed;  // (s, side, sunk) -> y
    for (const State& a : v.arrivals) {
        // Section and sunk set are missing from the key because they cannot change here: moves
        // that leave are not followed, and ramming is not tried.
        std::set<std::tuple<int, int, int, int>> seen;
        std::vector<State> todo{a};
        bool saved = false;
        while (!todo.empty() && !saved) {
            const State t = todo.back();
            todo.pop_back();
            if (!seen.insert({t.x, t.y, t.f, t.v}).second) continue;
            // A state with speed 0 is a place to stop, which is enough to save the arrival.
            if (v.st.speeds[static_cast<std::size_t>(t.v)] == 0) saved = true;
            for (const int h : kHorizontal)
                for (const int vertical : kVertical)
                    for (const bool toggle : {false, true}) {
                        const Move mv = v.st.steer(t, h, vertical, toggle);
                        if (mv.leave != Leave::Stays) {
                            // Leaving helps only if the main search holds the state on the other
                            // side; a way out into a trap does not count.
                            saved = saved || v.space.was(mv.to);
                            continue;
                        }
                        if (v.sea(t.s, t.sunk)->isOpen(mv.to.x, mv.to.y, mv.to.f))
                            todo.push_back(mv.to);
                    }
        }
        // Here side names the edge the ship came in at, whereas in the traps it is the direction
        // of leaving.
        if (!saved) doomed[{a.s, a.x == kRightEdge ? 1 : -1, a.sunk}].push_back(a.y);
    }
    for (const auto& [where, ys] : doomed) {
        const auto [s, side, sunk] = where;
        out.push_back(cat(sectionName(s), ": arriving at the ", side > 0 ? "east" : "west",
                          " edge at heights ", ranges(ys), " (sunk: ", sunkName(sunk),
                          ") the ship cannot be kept afloat"));
    }
}

void reportSections(const Voyage& v, Findings& out) {
    for (int s = 1; s <= kSections; ++s) {
        reportOffScreen(v, s, out);
        reportUnrammable(v, s, out);
        reportCrossings(v, s, out);
    }
}

// The dive needs every ship sunk, those of the dive section too.
void reportDiveSpot(const Voyage& v, Findings& out) {
    // All bits set: with three ships a section, 8 - 1 = 7.
    const int allSunk = kSunkSets - 1;
    bool dive = false;
    for (int y = 0; y < kScreenHeight && !dive; ++y)
        for (int f = 0; f < kFacings; ++f)
            for (int sp = 0; sp < v.speeds; ++sp)
                for (int x = 0; x < kScreenWidth; ++x)
                    if (atDiveSpot(static_cast<float>(x)))
                        dive = dive || v.space.was({kDiveSection, allSunk, x, y, f, sp});
    // Without a built screen for this set, nothing can be said about the spot, so no finding is
    // made.
    if (v.sea(kDiveSection, allSunk) && !dive)
        out.push_back(cat(sectionName(kDiveSection),
                          ": the dive spot cannot be reached with every enemy ship sunk"));
}

// For the artist: where the ship's middle can be, drawn over each section.
void writeReachMaps(const Voyage& v) {
    // The maps are drawn only when this variable names a directory.
    const char* dir = std::getenv("SEAWARD_ASSETS_REACH");
    if (!dir) return;
    for (int s = 1; s <= kSections; ++s) {
        if (!v.sea(s, 0)) continue;
        Screen map = v.sea(s, 0)->looks.front();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                for (int f = 0; f < kFacings; ++f)
                    for (int sp = 0; sp < v.speeds; ++sp)
                        if (v.space.was({s, 0, x, y, f, sp}) && x + 17 < kScreenWidth &&
                            y + 7 < kScreenHeight)
                            map.setPixel(x + 17, y + 7, 1);
        writePng(std::filesystem::path(dir) / cat("reach-", num(s), ".png"),
                 renderPicture(map.page(), 0, kCrtNormalSync, kCrtNormalRows));
    }
}

}  // namespace seaward::assets
