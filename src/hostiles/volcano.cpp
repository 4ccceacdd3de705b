/*
 * Runs the volcano one small step a pass: a wait for a random start, three cycles of screen
 * shaking, then, where there is a crater, two identical flights of debris. shakeCycles passing 2
 * moves control from the shaking to the debris. The second flight draws over the first to remove
 * it, and resetEruption closes each flight.
 */
#include "hostiles/hostiles.h"

namespace seaward {

void updateEruption(Game& g) {
    GameState& s = g.s;
    if (s.section > 6 && s.section < 12) return;
    if (s.shakeCycles <= 2) {
        if (s.eruptionActive != 1) {
            // If random() is even over 0 to 1, an eruption starts on about 1.2 passes in 100.
            if (g.m.random() * 10.0f < 9.88f) return;
            s.eruptionActive = 1;
        }
        // One phase a pass: 3 cycles of 4 take 12 passes, and each cycle ends on the normal sync.
        s.shakePhase = s.shakePhase + 1;
        switch (s.shakePhase) {
            case 1:
                g.m.crtWrite(kCrtSyncRegister, kCrtEarlySync);
                break;
            case 2:
                g.m.crtWrite(kCrtSyncRegister, kCrtNormalSync);
                break;
            case 3:
                g.m.crtWrite(kCrtSyncRegister, kCrtLateSync);
                break;
            case 4:
                g.m.crtWrite(kCrtSyncRegister, kCrtNormalSync);
                s.shakePhase = 0;
                s.shakeCycles = s.shakeCycles + 1;
                break;
            default:
                break;
        }
        return;
    }
    if (!hasCrater(s.section)) {
        s.eruptionActive = 0;
        s.shakeCycles = 0;
        return;
    }
    // At 4.5 a pass, 19 steps reach 85.5, so the twentieth pass resets instead of drawing.
    if (s.debrisRise > 85) {
        resetEruption(g);
        return;
    }
    // Nothing drawn here is removed until the second pass draws the same places again.
    s.debrisRise = s.debrisRise + 4.5f;
    s.sparkRise = s.sparkRise + 4.0f;
    s.outerRise = s.outerRise + 3.0f;
    s.sparkSpread = s.sparkSpread + 0.4f;
    s.outerSpread = s.outerSpread + 0.6f;
    const Sprite& dot = g.spr.sprDot;
    const Sprite& spark = g.spr.sprSpark;
    g.m.putSprite(s.craterX, s.craterY - s.debrisRise, dot);
    g.m.putSprite(s.craterX + s.sparkSpread, s.craterY - s.sparkRise, spark);
    g.m.putSprite(s.craterX + s.outerSpread, s.craterY - s.outerRise, dot);
    g.m.putSprite(s.craterX - s.sparkSpread, s.craterY - s.sparkRise, spark);
    g.m.putSprite(s.craterX - s.outerSpread, s.craterY - s.outerRise, dot);
}

void resetEruption(Game& g) {
    GameState& s = g.s;
    s.debrisRise = 0;
    s.sparkRise = 0;
    s.outerRise = 0;
    s.sparkSpread = 0;
    s.outerSpread = 0;
    // The first reset only sets this flag, so the second flight starts from the same zeros and
    // covers the first exactly.
    if (s.eruptionReset == 1) {
        s.eruptionReset = 0;
        s.eruptionActive = 0;
        s.shakeCycles = 0;
    } else {
        s.eruptionReset = 1;
    }
}

}  // namespace seaward
