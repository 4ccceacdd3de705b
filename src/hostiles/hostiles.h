#pragma once

#include "game/game.h"

namespace seaward {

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
