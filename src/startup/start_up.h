#pragma once

#include "game/game.h"

namespace seaward {

// Prepares the machine, cuts the sprites, fills the tables; then the builder takes over.
Next startUp(Game& g);
void calibrateJoystick(Game& g);
void captureSprites(Game& g);
void buildSinePath(Game& g);

}  // namespace seaward
