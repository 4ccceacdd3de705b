/*
 * Repaints one box in colour 1 and colour 0 by turns, a change each call; rulerBlink at 1 means
 * colour 0 is showing.
 */
#include "play/play.h"

namespace seaward {

void blinkRuler(Game& g) {
    auto& s = g.s;
    if (s.rulerBlink == 1) {
        s.rulerBlink = 0;
        g.m.filledBox(s.rulerX, 1, s.rulerX + 46, 2, 1);
    } else {
        g.m.filledBox(s.rulerX, 1, s.rulerX + 46, 2, 0);
        s.rulerBlink = 1;
    }
}

}  // namespace seaward
