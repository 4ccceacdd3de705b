#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game.h"

namespace seaward {

// Where the ship is and how it sails, as the steering sees it between passes.
struct ShipPose {
    int x = 0;
    int y = 0;
    bool facingLeft = false;
    int speed = 3;
    bool operator==(const ShipPose&) const = default;
};

ShipPose poseOf(const GameState& s);

// What the next pose is after a pass with this key; std::nullopt when the ship leaves
// the section (exit is then set to -1 or +1).
std::optional<ShipPose> stepPose(const ShipPose& from, const std::string& key, int* exit);

struct SeaGoal {
    enum class Kind { Ram, ExitLeft, ExitRight, DiveSpot } kind = Kind::ExitRight;
    int enemySlot = 0;  // Kind::Ram
};

// The sea as the ship's probes meet it, with the moving objects taken out.
class SeaChart {
  public:
    SeaChart(const Game& g, const Page& page);
    // No probe point of a ship at (x, y) meets anything.
    bool open(int x, int y) const;
    // Some probe point of a ship at (x, y) meets something.
    bool touches(int x, int y) const { return !open(x, y) && onScreen(x, y); }
    static bool onScreen(int x, int y);

  private:
    std::vector<std::uint8_t> blocked_;  // 320 x 200, 1 where the sea is not open water
    std::array<int, 8> dx_{}, dy_{};
};

// The keys, one per pass, that take the ship from its pose to the goal without touching
// anything on the chart; empty when there is no such way.
std::optional<std::vector<std::string>> planSea(const Game& g, const SeaChart& chart,
                                                const ShipPose& from, const SeaGoal& goal);

}  // namespace seaward
