/*
 * Puts a dot on the map for each enemy ship afloat in the chosen strip, or removes the dots when
 * called again with enemyDown and eastStripDrawn unchanged.
 */
#include "play/play.h"

namespace seaward {

void toggleEnemyMap(Game& g) {
    const auto& s = g.s;
    const int first = s.eastStripDrawn == 1 ? 8 : 1;
    const int last = s.eastStripDrawn == 1 ? kSections : 7;
    for (int section = first; section <= last; ++section) {
        for (int k = 1; k <= kShipsPerSection; ++k) {
            const auto j = slot(section, k);
            if (s.enemyDown[j] != 1) g.m.putSprite(s.enemyMapX[j], s.enemyMapY[j], g.spr.sprDot);
        }
    }
}

}  // namespace seaward
