/*
 * Cycles the section's enemy ships through their images and takes sunk ones off the picture, where
 * drawing an image a second time removes it.
 */
#include "hostiles/hostiles.h"

namespace seaward {

const Sprite& shownImage(const SpriteSet& spr, int frame) {
    switch (frame) {
        case 1:
        case 3:
            return spr.sprEnemyA;
        case 2:
            return spr.sprEnemyC;
        default:
            return spr.sprEnemyB;
    }
}

void animateEnemyShips(Game& g) {
    auto& s = g.s;
    s.enemyFrame = s.enemyFrame + 1;
    if (s.enemyFrame > 4) s.enemyFrame = 1;
    // The two images of each frame, in the order they are drawn; the pair swaps the
    // previous frame's image for this one.
    const auto& spr = g.spr;
    // Frame 4 and the starting 0 both show B, so on frame 1 this pair removes B and leaves A.
    const Sprite* first = &spr.sprEnemyA;
    const Sprite* second = &spr.sprEnemyB;
    if (s.enemyFrame == 2) first = &spr.sprEnemyC, second = &spr.sprEnemyA;
    if (s.enemyFrame == 3) first = &spr.sprEnemyA, second = &spr.sprEnemyC;
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto i = slot(s.section, k);
        if (s.enemyDown[i] == 1) continue;
        g.m.putSprite(s.enemyX[i], s.enemyY[i], *first);
        g.m.putSprite(s.enemyX[i], s.enemyY[i], *second);
    }
}

// i is a table slot, 23 for ship 3 of section 2; a ship already down would be drawn back and
// counted twice.
void destroyEnemyShip(Game& g, int i) {
    auto& s = g.s;
    const auto slot = static_cast<std::size_t>(i);
    s.enemyDown[slot] = 1;
    g.m.putSprite(s.enemyX[slot], s.enemyY[slot], shownImage(g.spr, s.enemyFrame));
    s.killCount = s.killCount + 1;
}

}  // namespace seaward
