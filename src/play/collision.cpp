/*
 * Compares the colours at the ship's seven probe points with the expected ones; on a difference it
 * either sinks a rammed enemy ship or marks the player's ship as lost.
 */
#include "hostiles/hostiles.h"
#include "play/play.h"

namespace seaward {

namespace {

bool probesSeeOpenWater(Game& g) {
    const auto& s = g.s;
    for (std::size_t i = 1; i <= 7; ++i) {
        if (static_cast<float>(g.m.pointColour(s.shipX + s.shipProbeDX[i],
                                               s.shipY + s.shipProbeDY[i])) != s.shipProbeColour[i])
            return false;
    }
    return true;
}

}  // namespace

void checkShipCollision(Game& g) {
    auto& s = g.s;
    if (probesSeeOpenWater(g)) return;
    // The first match ends the check, so one pass rams one ship at most.
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto j = slot(s.section, k);
        if (s.enemyDown[j] != 1 && inRamBox(s.shipX, s.shipY, s.enemyX[j], s.enemyY[j])) {
            destroyEnemyShip(g, static_cast<int>(j));
            g.m.tone(500, 1);
            addHitScore(g);
            return;
        }
    }
    s.shipLost = 1;
}

}  // namespace seaward
