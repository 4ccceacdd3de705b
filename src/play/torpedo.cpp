/*
 * Fires, moves and ends the single torpedo, one 3-column step a call. A sprite is removed by
 * drawing it again in the same place, so a position must be drawn a second time before it is
 * forgotten. After a move four probes read the screen, and a colour other than 0 ends the shot; an
 * active flyer or bomb close to it is then removed and scored.
 */
#include "hostiles/hostiles.h"
#include "play/play.h"

namespace seaward {
namespace {

// Both boxes exclude their bounds.
bool inFlyerBox(const GameState& s) {
    // flyerStep gives both the column, through sinePath, and the row: step 50 means row 80, hit
    // between 75 and 90.
    const float x = s.sinePath[static_cast<std::size_t>(s.flyerStep)];
    const float y = static_cast<float>(s.flyerStep + 30);
    return s.torpedoX > x - 5 && s.torpedoX < x + 15 && s.torpedoY > y - 5 && s.torpedoY < y + 10;
}

bool inBombBox(const GameState& s) {
    return s.torpedoX > s.bombX - 5 && s.torpedoX < s.bombX + 15 && s.torpedoY > s.bombY - 5 &&
           s.torpedoY < s.bombY + 15;
}

}  // namespace

void updateTorpedo(Game& g) {
    GameState& s = g.s;
    const Sprite& dot = g.spr.sprDot;
    if (s.torpedoActive != 1) {
        if (!(s.key == " " || s.fireA == -1)) return;
        g.m.tone(1000, 1);
        s.torpedoActive = 1;
        s.torpedoY = s.shipY + kTorpedoBelowShip;
        if (s.headingRight == 1) {
            s.torpedoDX = 3;
            s.torpedoX = s.shipX + 35;
        } else {
            s.torpedoDX = -3;
            s.torpedoX = s.shipX - 5;
        }
        // The move below draws the starting place again to remove this image. From shipX 100
        // heading right, it appears at 135 and moves on to 138.
        g.m.putSprite(s.torpedoX, s.torpedoY, dot);
    }
    g.m.tone(s.torpedoX + 40, 0.05);
    s.torpedoPrevX = s.torpedoX;
    s.torpedoX = s.torpedoX + s.torpedoDX;
    if (s.torpedoX < 10 || s.torpedoX > 310) {
        s.torpedoActive = 0;
        // The new place was never drawn, so only the old image has to go.
        g.m.putSprite(s.torpedoPrevX, s.torpedoY, dot);
        return;
    }
    g.m.putSprite(s.torpedoX, s.torpedoY, dot);
    g.m.putSprite(s.torpedoPrevX, s.torpedoY, dot);
    bool hit = false;
    for (std::size_t i = 1; i <= 4 && !hit; ++i) {
        hit = g.m.pointColour(s.torpedoX + s.torpedoProbeDX[i], s.torpedoY + s.torpedoProbeDY[i]) !=
              0;
    }
    if (!hit) return;

    s.torpedoActive = 0;
    g.m.putSprite(s.torpedoX, s.torpedoY, dot);
    // The flyer is tested first and returns, so a shot scores once at most; other hits just end
    // the torpedo.
    if (s.flyerActive == 1 && inFlyerBox(s)) {
        s.flyerActive = 0;
        g.m.putSprite(s.flyerX, s.flyerY, flyerSprite(g, s.flyerKind));
        addHitScore(g);
        return;
    }
    if (s.bombActive == 1 && inBombBox(s)) {
        g.m.tone(100, 1);
        g.m.putSprite(s.bombX, s.bombY, g.spr.sprBomb);
        s.bombActive = 0;
        addHitScore(g);
    }
}

}  // namespace seaward
