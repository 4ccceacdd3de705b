/*
 * Starts a flyer by chance and moves it one path step a pass, the step giving both its sinePath
 * column and its row, until it leaves after step 150. One flyer is active at a time.
 */
#include "hostiles/hostiles.h"

namespace seaward {

void updateFlyer(Game& g) {
    GameState& s = g.s;
    if (s.flyerActive != 1) {
        if (g.m.random() * 10.0f < 9.8f) return;
        s.flyerActive = 1;
        s.flyerStep = 1;
        s.flyerKind = static_cast<int>(g.m.random() * 3.0f) + 1;
        // The rounded place of path step 1; the advance below removes it again.
        g.m.putSprite(178, 31, flyerSprite(g, s.flyerKind));
    }
    s.flyerPrevStep = s.flyerStep;
    s.flyerStep = s.flyerStep + 1;
    s.flyerX = s.sinePath[static_cast<std::size_t>(s.flyerStep)];
    s.flyerPrevX = s.sinePath[static_cast<std::size_t>(s.flyerPrevStep)];
    s.flyerY = static_cast<float>(s.flyerStep + 30);
    s.flyerPrevY = static_cast<float>(s.flyerPrevStep + 30);
    // Step 151 is still inside the 152 entries of sinePath. The previous place, row 180, is
    // already set, and removeFlyer relies on it to clear the last image.
    if (s.flyerStep > 150) {
        removeFlyer(g);
        return;
    }
    // The pitch follows the column: 178 gives 218 Hz.
    g.m.tone(s.flyerPrevX + 40.0f, 0.05);
    const Sprite& image = flyerSprite(g, s.flyerKind);
    g.m.putSprite(s.flyerX, s.flyerY, image);
    g.m.putSprite(s.flyerPrevX, s.flyerPrevY, image);
}

void removeFlyer(Game& g) {
    g.s.flyerActive = 0;
    g.m.putSprite(g.s.flyerPrevX, g.s.flyerPrevY, flyerSprite(g, g.s.flyerKind));
}

const Sprite& flyerSprite(const Game& g, int kind) {
    return kind == 1 ? g.spr.sprFlyerC : kind == 2 ? g.spr.sprFlyerA : g.spr.sprFlyerB;
}

}  // namespace seaward
