#pragma once

// The ship's states on the sea and the moves of the steering between them, shared by the
// search over the sections and the checks that look along the ship's moves.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sea_voyage.h"

namespace seaward::assets {

struct State {
    int s, sunk, x, y, f, v;  // v indexes the speeds
};

// Every state of the ship in a run of sections, one byte each.
class StateSpace {
  public:
    StateSpace(int speeds, int firstSection, int sections);
    void clear();
    std::uint32_t index(const State& t) const;
    State state(std::uint32_t i) const;
    std::uint32_t size() const { return static_cast<std::uint32_t>(seen_.size()); }
    bool was(const State& t) const { return seen_[index(t)] != 0; }
    bool wasIndex(std::uint32_t i) const { return seen_[i] != 0; }
    void visit(const State& t);
    std::optional<State> next();

  private:
    int speeds_;
    int first_;
    std::vector<std::uint8_t> seen_;
    std::vector<std::uint32_t> todo_;
};

enum class Leave { Stays, West, East };

struct Move {
    Leave leave;
    State to;
};

// One pass of the steering: the leftward part, the rightward part, the stop control, then
// up or down. h: -1 left, 1 right, 2 both (the stick one way, a key the other).
struct Steering {
    std::vector<int> speeds;  // pixels a pass, by index
    std::vector<int> toggled;
    Move steer(const State& t, int h, int vertical, bool toggle) const;
};

// The speeds the steering can give a ship that starts at its first speed, and what the
// stop control makes of each.
Steering steering(float firstSpeed);

inline constexpr std::array<int, 4> kHorizontal = {0, -1, 1, 2};
inline constexpr std::array<int, 3> kVertical = {0, -1, 1};

// "right and up at speed 3", for a finding.
std::string moveName(const Steering& st, const State& from, int h, int vertical, bool toggle);

std::string sectionName(int s);

// The search over the whole sea and what it found, for the checks that report from it.
struct Voyage {
    Voyage(const SeaScreens& seas, const ShipProbes& probes, float firstSpeed);
    const SeaScreens& seas;
    const ShipProbes& probes;
    Steering st;
    int speeds;
    // The lowest row of the ship's image below its place; the left image is drawn 2 higher.
    int shipBottom;
    StateSpace space;

    // (section, side, height) -> what was sunk here and in the next section when the ship
    // is lost at once on arriving there.
    std::map<std::tuple<int, int, int>, std::set<std::pair<int, int>>> traps;
    std::vector<State> arrivals;
    // rammed[s][sunk][k]: from open water, enemy k is rammed with these sunk.
    std::array<std::array<std::array<bool, kShipsPerSection + 1>, kSunkSets>, kSections + 1>
        rammed{};
    std::array<std::vector<int>, kSections + 1> offScreen;

    const SeaScreen* sea(int s, int sunk) const {
        const auto& o = seas[static_cast<std::size_t>(s)][static_cast<std::size_t>(sunk)];
        return o ? &*o : nullptr;
    }
    // The first afloat enemy whose corner lies in the ram box of a ship at (x, y), or 0.
    int firstAfloatInBox(const SeaScreen& at, int sunk, int x, int y) const;
    // A ship moving onto (x, y) rams an enemy there and touches nothing else.
    int rams(const SeaScreen& at, int sunk, int x, int y, int f) const;
};

// The steps of the search and its reports, in the order checkVoyage runs them.
void launchShips(const GameRig& start, Voyage& v, Findings& out);
void sailEverywhere(Voyage& v);
void reportTraps(const Voyage& v, Findings& out);
void reportDoomedArrivals(const Voyage& v, Findings& out);
void reportSections(const Voyage& v, Findings& out);
void reportDiveSpot(const Voyage& v, Findings& out);
void reportThinWalls(const Voyage& v, Findings& out);
void reportDiveColumns(const GameRig& start, const Voyage& v, Findings& out);
void writeReachMaps(const Voyage& v);
// Values as "a-b, c" for a message.
std::string ranges(std::vector<int> values);

}  // namespace seaward::assets
