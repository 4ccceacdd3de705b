#pragma once

#include "game/game.h"

namespace seaward {

// The enemy shot leaves the bomb when the ship is level with it and flies towards the ship,
// this far a pass, until it leaves its lane, meets something drawn or hits the ship.
inline constexpr float kShotStep = 7;
inline constexpr float kShotLaneLeft = 5;
inline constexpr float kShotLaneRight = 310;
constexpr bool levelWithBomb(float shipY, float bombY) {
    return shipY < bombY && bombY < shipY + 10;
}
constexpr float shotStepToward(float shipX, float bombX) {
    return shipX > bombX ? kShotStep : -kShotStep;
}
constexpr bool shotInLane(float shotX) {
    return !(shotX < kShotLaneLeft || shotX > kShotLaneRight);
}
constexpr bool shotHitsShip(float shipX, float shipY, float shotX, float shotY) {
    return shipX < shotX && shotX < shipX + 34 && shipY - 2 < shotY && shotY < shipY + 10;
}

// The sections whose picture holds the volcano's crater; elsewhere an eruption only shakes.
constexpr bool hasCrater(int section) {
    return section <= 4 || section >= kSections;
}

// The image every live enemy ship of the section shows for a value of enemyFrame.
const Sprite& shownImage(const SpriteSet& spr, int frame);

void animateEnemyShips(Game& g);
void destroyEnemyShip(Game& g, int i);
void updateEruption(Game& g);
void resetEruption(Game& g);
void updateBomb(Game& g);
void updateEnemyFire(Game& g);
void addHitScore(Game& g);
void updateFlyer(Game& g);
void removeFlyer(Game& g);
// The flyer image of a kind: 1 sprFlyerC, 2 sprFlyerA, 3 sprFlyerB.
const Sprite& flyerSprite(const Game& g, int kind);

}  // namespace seaward
