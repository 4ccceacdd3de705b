#pragma once

#include "game/game.h"

namespace seaward {

void finalDive(Game& g);
void enterCave(Game& g);
void caveLoop(Game& g);
// The rest of a cavern frame from its keyboard reading on; true when the visit is over.
bool moveDiver(Game& g);
void checkDiver(Game& g);
void hitCaveTarget(Game& g, int i);
void moveCaveBars(Game& g);
void blinkCaveTargets(Game& g);
// On the sea: the next activity. In the cavern it returns to its caller with a ship left.
Next loseShip(Game& g);
[[noreturn]] void endGame(Game& g);

// Where a fresh ship appears after a loss at sea.
inline constexpr int kFreshShipX = 160;
inline constexpr int kFreshShipY = 50;

// The highest cavern section number of a level; a level has one visit per target.
inline constexpr int kLastCaveSection = 5;

}  // namespace seaward
