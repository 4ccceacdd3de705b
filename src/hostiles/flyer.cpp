#include "hostiles/hostiles.h"

namespace seaward {

void updateFlyer(Game& g) { (void)g; }
void removeFlyer(Game& g) { (void)g; }
const Sprite& flyerSprite(const Game& g, int kind) {
    return kind == 1 ? g.spr.sprFlyerC : kind == 2 ? g.spr.sprFlyerA : g.spr.sprFlyerB;
}

}  // namespace seaward
