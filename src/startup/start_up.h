#pragma once

#include "game/game.h"

namespace seaward {

// Prepares the machine, cuts the sprites, fills the tables; then the builder takes over.
Next startUp(Game& g);
// What a run starts with besides the tables: the ship, the ships left, the section, the
// cavern's level and place.
void setStartingState(GameState& s);
void calibrateJoystick(Game& g);
void captureSprites(Game& g);
void buildSinePath(Game& g);

}  // namespace seaward
