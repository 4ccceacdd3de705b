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

// The diver's moves, one a frame, by its key or the stick held that way; the first that
// applies is taken, then the diver sinks. The floor holds it at kCaveFloor.
struct DiverMove {
    const char* key;
    float dx, dy;
};
inline constexpr DiverMove kDiverLeft{"4", -2, 0};
inline constexpr DiverMove kDiverRight{"6", 2, 0};
inline constexpr DiverMove kDiverDown{"2", 0, 1};
inline constexpr DiverMove kDiverUp{"8", 0, -2};
inline constexpr DiverMove kDiverMoves[] = {kDiverLeft, kDiverRight, kDiverDown, kDiverUp};
inline constexpr float kDiverSinking = 0.5f;
// The lowest height the diver's place may take (greater is lower on the screen).
inline constexpr float kCaveFloor = 173;

// The cavern's tone is the diver's height times this, in Hz; the diver is held below the
// height where the tone would drop under what the speaker accepts.
inline constexpr float kDiverToneHzPerRow = 5;
bool diverTooHigh(float y);
// The highest image row the diver can reach by its half-pixel moves.
int diverTopRow();

// A hit lifts the diver this far.
inline constexpr float kDiverLiftOnHit = 10;
// The targets blink: this colour at this point of a target's image means it is shown.
inline constexpr int kTargetShownDX = 20, kTargetShownDY = 2, kTargetShownColour = 3;

// The highest cavern section number of a level; a level has one visit per target.
inline constexpr int kLastCaveSection = 5;

}  // namespace seaward
