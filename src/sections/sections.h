#pragma once

#include "game/game.h"

namespace seaward {

Next buildSectionScreen(Game& g);
void drawPicture(Game& g, int n);
void drawWestStrip(Game& g);
void drawEastStrip(Game& g);
void drawRuler(Game& g);
// The status line on text row 25, without a line end: the score and the ships left.
void printStatusLine(Game& g);
// Draws or removes the player's ship at its place for its facing.
void drawShip(Game& g);

}  // namespace seaward
