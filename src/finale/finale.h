#pragma once

#include "game/shared_steps.h"

namespace seaward {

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

// Once every enemy ship is sunk, the ship dives from this stretch of the dive section.
inline constexpr int kDiveSection = kSections;
constexpr bool atDiveSpot(float shipX) {
    return shipX > 138 && shipX < 142;
}

// Where a fresh ship appears after a loss at sea.
inline constexpr int kFreshShipX = 160;
inline constexpr int kFreshShipY = 50;

// A cavern bar is a box this wide and high, standing; a slab lies across the way.
inline constexpr int kCaveBarWidth = 10;
inline constexpr int kCaveBarHeight = 25;
inline constexpr int kCaveSlabWidth = 58;
inline constexpr int kCaveSlabHeight = 5;

// The stretch before a cavern target where any contact of the diver hits it. Bounds excluded;
// only the diver's position counts, not what the probe touched.
constexpr bool inCaveTargetZone(float targetX, float targetY, float x, float y) {
    return x > targetX && x < targetX + 50 && y > targetY - 25 && y < targetY;
}

// The highest cavern section number of a level; a level has one visit per target.
inline constexpr int kLastCaveSection = 5;

}  // namespace seaward
