/*
 * Repeats the steps of sea play in a fixed order until one asks for another activity. The second
 * map toggle undoes the first, and a running torpedo moves twice a pass, 6 columns in all.
 * steerShip reads the input last, so a fire key acts in the next pass.
 */
#include "game/shared_steps.h"
#include "hostiles/hostiles.h"
#include "play/play.h"

namespace seaward {

Next frameLoop(Game& g) {
    for (;;) {
        // A loss set by checkShipCollision is seen here, after the rest of that pass has run.
        if (g.s.shipLost == 1) return Next::LoseShip;
        updateTorpedo(g);
        toggleEnemyMap(g);
        blinkRuler(g);
        animateEnemyShips(g);
        updateEruption(g);
        toggleEnemyMap(g);
        updateTorpedo(g);
        checkShipCollision(g);
        updateBomb(g);
        updateEnemyFire(g);
        updateFlyer(g);
        finalDive(g);
        if (g.s.caveTargetHit == 1) return Next::BuildSection;
        if (auto next = steerShip(g)) return *next;
    }
}

}  // namespace seaward
