#pragma once

#include <optional>

#include "game/shared_steps.h"

namespace seaward {

// A torpedo runs this far below the top of the ship that fired it.
inline constexpr float kTorpedoBelowShip = 10;

// Past a side edge the ship sails into the next section; it climbs no higher than the top
// row, and climbs or sinks this many rows a pass.
inline constexpr float kShipLeftEdge = 5;
inline constexpr float kShipRightEdge = 280;
inline constexpr float kShipTopRow = 31;
inline constexpr float kShipClimb = 3;

// The lowest row that anything placed relative to a ship at y would reach: its two images,
// its probes, and a torpedo launched from there with its probes. The steering keeps it on
// the screen, so the lowest whole height a ship sails at is lowestShipY.
float lowestRowFrom(const Game& g, float y);
int lowestShipY(const Game& g);

// "S" or the second button stops a moving ship and starts a stopped one.
template <typename Speed>
constexpr Speed toggledSpeed(Speed speed) {
    return speed == 0 ? Speed{2} : Speed{0};
}

// The sections lie in a ring.
constexpr int sectionWestOf(int section) {
    return section - 1 < 1 ? kSections : section - 1;
}
constexpr int sectionEastOf(int section) {
    return section + 1 > kSections ? 1 : section + 1;
}

// When the ship's probes meet something, an afloat enemy ship whose corner lies in this box
// is rammed; anything else sinks the ship.
constexpr bool inRamBox(float shipX, float shipY, float enemyX, float enemyY) {
    return shipX < enemyX && enemyX < shipX + 30 && shipY < enemyY && enemyY < shipY + 18;
}

// One pass after another until the sea play hands over to another activity.
Next frameLoop(Game& g);

// Returns the activity to enter when the ship leaves the section or the player quits.
std::optional<Next> steerShip(Game& g);
void updateTorpedo(Game& g);
void checkShipCollision(Game& g);
void toggleEnemyMap(Game& g);

}  // namespace seaward
