#pragma once

#include <optional>

#include "game/game.h"

namespace seaward {

// A torpedo runs this far below the top of the ship that fired it.
inline constexpr float kTorpedoBelowShip = 10;

// One pass after another until the sea play hands over to another activity.
Next frameLoop(Game& g);

// Returns the activity to enter when the ship leaves the section or the player quits.
std::optional<Next> steerShip(Game& g);
void updateTorpedo(Game& g);
void checkShipCollision(Game& g);
void toggleEnemyMap(Game& g);
void blinkRuler(Game& g);

}  // namespace seaward
