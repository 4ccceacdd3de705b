#pragma once

#include "game/game.h"

namespace seaward {

Next buildSectionScreen(Game& g);
void drawPicture(Game& g, int n);
void drawWestStrip(Game& g);
void drawEastStrip(Game& g);
void drawRuler(Game& g);
// Draws or removes the player's ship at its place for its facing.
void drawShip(Game& g);

}  // namespace seaward
