/*
 * Decides from the colours on the screen whether the diver has touched something, and what
 * follows. caveLoop calls checkDiver before moveDiver on each pass: a touch in an uncleared
 * target's zone scores, any other loses a ship. Drawing a sprite again at the same place erases
 * it, so the old position is drawn before the coordinates change.
 */
#include "finale/finale.h"

namespace seaward {
namespace {

bool inTargetZone(const GameState& s, std::size_t i) {
    return inCaveTargetZone(s.caveTargetX[i], s.caveTargetY[i], s.shipX, s.shipY);
}

bool diverTouches(Game& g) {
    const GameState& s = g.s;
    // Entry 6 of the probe table is not examined.
    for (std::size_t i = 1; i <= 5; ++i) {
        if (g.m.pointColour(s.shipX + s.diverProbeDX[i], s.shipY + s.diverProbeDY[i]) !=
            s.diverProbeColour[i])
            return true;
    }
    return false;
}

}  // namespace

void checkDiver(Game& g) {
    GameState& s = g.s;
    if (diverTouches(g)) {
        // After one hit no target counts until enterCave resets the flag; a further touch costs a
        // ship.
        if (s.caveTargetHit != 1) {
            for (int i = 1; i <= 6; ++i) {
                const auto t = static_cast<std::size_t>(i);
                if (s.caveTargetCleared[t] != 1 && inTargetZone(s, t)) {
                    hitCaveTarget(g, i);
                    return;
                }
            }
        }
        loseShip(g);  // returns here while a ship is left
        g.m.putSprite(s.shipX, s.shipY, g.spr.sprDiver);
        s.shipX = 265;
        s.shipY = 160;
        s.prevShipX = 265;
        s.prevShipY = 160;
        g.m.putSprite(265, 160, g.spr.sprDiver);
    }
    moveCaveBars(g);
    blinkCaveTargets(g);
}

void hitCaveTarget(Game& g, int i) {
    GameState& s = g.s;
    const auto t = static_cast<std::size_t>(i);
    // finalDive needs the full kill count, so the next dive must be earned again.
    s.killCount = 0;
    // Target 3 adds 1500.
    s.score = s.score + static_cast<float>(500 * i);
    g.m.locate(25, 9);
    g.m.printNumber(s.score);
    g.m.tone(100, 1);
    s.caveTargetHit = 1;
    g.m.putSprite(s.shipX, s.shipY, g.spr.sprDiver);
    s.shipY = s.shipY - kDiverLiftOnHit;
    s.prevShipY = s.shipY;
    g.m.putSprite(s.shipX, s.shipY, g.spr.sprDiver);
    // enterCave resets this only when the level rises.
    s.caveTargetCleared[t] = 1;
    // Colour 3 under the target's middle means its image is shown at this moment.
    if (g.m.pointColour(s.caveTargetX[t] + kTargetShownDX, s.caveTargetY[t] + kTargetShownDY) ==
        kTargetShownColour)
        g.m.putSprite(s.caveTargetX[t], s.caveTargetY[t], g.spr.sprTarget);
}

}  // namespace seaward
