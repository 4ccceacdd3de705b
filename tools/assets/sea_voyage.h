#pragma once

// Where the ship can go on the thirteen sections, over the steering's real moves, with every
// combination of each section's enemy ships sunk and afloat.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check_parts.h"
#include "game_state/game_state.h"

namespace seaward::assets {

// Bit k - 1 set: enemy k of the section is sunk.
inline constexpr int kSunkSets = 1 << kShipsPerSection;
inline constexpr int kFacings = 2;  // 0 right, 1 left

// "none", "enemy 2", "enemies 1, 3".
std::string sunkName(int sunk);

struct ShipProbes {
    const Sprite* right = nullptr;
    const Sprite* left = nullptr;
    std::array<int, 7> dx{}, dy{}, colour{};
    // The seven probes of a ship at (x, y) facing f agree on this screen.
    bool agree(const Screen& screen, int x, int y, int f) const;
};
ShipProbes shipProbes(const GameRig& rig);

// One section with one set of its enemies sunk, as the ship meets it.
struct SeaScreen {
    Screen noEnemies;
    std::vector<Screen> looks;  // the afloat enemies in each image they show
    std::array<bool, kShipsPerSection + 1> afloat{};
    std::array<Point, kShipsPerSection + 1> enemy{};
    // [facing][y][x]: the probes agree in every look, and in the look of a section's first pass.
    std::vector<std::uint8_t> open, openFirst;
    bool isOpen(int x, int y, int f) const { return at(open, x, y, f); }
    bool isOpenFirst(int x, int y, int f) const { return at(openFirst, x, y, f); }

  private:
    static bool at(const std::vector<std::uint8_t>& v, int x, int y, int f) {
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return false;
        return v[static_cast<std::size_t>((f * kScreenHeight + y) * kScreenWidth + x)] != 0;
    }
};

// The built section s (every enemy afloat, the ship still drawn) with the enemies of sunk
// removed again.
SeaScreen seaScreen(const GameRig& built, int s, int sunk, const ShipProbes& probes);

// seas[s][sunk]; a section whose builder stopped has none.
using SeaScreens = std::array<std::array<std::optional<SeaScreen>, kSunkSets>, kSections + 1>;

// Every finding of the search: traps at the edges, enemies that cannot be rammed, sections
// that cannot be crossed, a dive spot out of reach, ways off the screen.
void checkVoyage(const GameRig& start, const SeaScreens& seas, const ShipProbes& probes,
                 Findings& out);

}  // namespace seaward::assets
