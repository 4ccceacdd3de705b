#include "finale/finale.h"
#include "game/shared_steps.h"
#include "hostiles/hostiles.h"

namespace seaward {
namespace {

// The hazards of the sea go on while the ship sinks and the diver rises.
void runDiveHazards(Game& g) {
    blinkRuler(g);
    updateEruption(g);
    updateBomb(g);
    updateEnemyFire(g);
    updateFlyer(g);
}

}  // namespace

void finalDive(Game& g) {
    GameState& s = g.s;
    if (s.killCount != kEnemyShips) return;
    if (!(s.section == kDiveSection && atDiveSpot(s.shipX))) return;
    g.m.systemPort(1);
    for (;;) {
        s.shipY = s.shipY + 1;
        // The sunken ship stays on the sea bed until the cavern clears the screen.
        if (s.shipY > 160) break;
        runDiveHazards(g);
        if (s.headingRight == 1) {
            g.m.putSprite(s.shipX, s.shipY, g.spr.sprShipRight);
            g.m.putSprite(s.shipX, s.shipY - 1, g.spr.sprShipRight);
        } else {
            g.m.putSprite(s.shipX + kShipLeftImageDX, s.shipY + kShipLeftImageDY,
                          g.spr.sprShipLeft);
            g.m.putSprite(s.shipX + kShipLeftImageDX, s.shipY - 1 + kShipLeftImageDY,
                          g.spr.sprShipLeft);
        }
        g.m.tone(5 * s.shipY, 0.05);
    }
    // The diver rises in its own column; its height stands in shipY for the enemy shot.
    for (int y = 156; y >= 30; --y) {
        s.shipY = static_cast<float>(y);
        runDiveHazards(g);
        g.m.tone(5 * y, 0.05);
        g.m.putSprite(227, y, g.spr.sprDiver);
        g.m.putSprite(227, y + 1, g.spr.sprDiver);
    }
    enterCave(g);
}

}  // namespace seaward
