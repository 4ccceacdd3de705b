#pragma once

#include "game/game.h"

namespace seaward {

// What the sea pass (play/) and the dive (finale/) take from each other, declared below
// both so that neither folder includes the other.

// Defined in play/: the ruler blinks in every sea pass and while the ship dives.
void blinkRuler(Game& g);
// Defined in finale/: every sea pass looks whether the ship is to dive.
void finalDive(Game& g);

}  // namespace seaward
