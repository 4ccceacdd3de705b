/*
 * Opens and closes the cavern's bars and slabs, one pair of lines a step, and flips the uncleared
 * targets. checkDiver calls both functions each frame, except when a target is hit; offset, step
 * and colour carry over between calls in the game state.
 */
#include "finale/finale.h"

namespace seaward {

void moveCaveBars(Game& g) {
    GameState& s = g.s;
    s.caveTick = s.caveTick + 1;
    // Two calls in three end here.
    if (s.caveTick < 3) return;
    s.caveTick = 0;

    // An offset past either end turns the bars round; the next step brings it back.
    s.caveBarOffset = s.caveBarOffset + s.caveBarStep;
    if (s.caveBarOffset > 12 || s.caveBarOffset < 0) {
        if (s.caveBarStep == 1) {
            s.caveBarStep = -1;
            s.caveBarColour = 0;
        } else {
            s.caveBarStep = 1;
            s.caveBarColour = 2;
        }
    } else {
        const int o = s.caveBarOffset;
        const int c = s.caveBarColour;
        // The two rows mirror each other: offset 12 gives y + 12 and y + 13, offset 0 gives y and
        // y + 25. Falling offsets wipe the bar from the middle out in colour 0; rising ones redraw
        // it from the ends in.
        for (std::size_t i = 1; i <= 6; ++i) {
            const float x = s.caveBarX[i];
            const float y = s.caveBarY[i];
            g.m.line(x, y + o, x + kCaveBarWidth, y + o, c);
            g.m.line(x, y + kCaveBarHeight - o, x + kCaveBarWidth, y + kCaveBarHeight - o, c);
        }
    }

    s.caveSlabOffset = s.caveSlabOffset + s.caveSlabStep;
    if (s.caveSlabOffset > 29 || s.caveSlabOffset < 0) {
        if (s.caveSlabStep == 1) {
            s.caveSlabStep = -1;
            s.caveSlabColour = 0;
        } else {
            s.caveSlabStep = 1;
            s.caveSlabColour = 2;
        }
    } else {
        const int o = s.caveSlabOffset;
        const int c = s.caveSlabColour;
        // Slabs work sideways; at offset 29 both lines share column x + 29.
        for (std::size_t i = 1; i <= 6; ++i) {
            const float x = s.caveSlabX[i];
            const float y = s.caveSlabY[i];
            g.m.line(x + o, y, x + o, y + kCaveSlabHeight, c);
            g.m.line(x + kCaveSlabWidth - o, y, x + kCaveSlabWidth - o, y + kCaveSlabHeight, c);
        }
    }
}

void blinkCaveTargets(Game& g) {
    const GameState& s = g.s;
    for (std::size_t i = 1; i <= 6; ++i) {
        if (s.caveTargetCleared[i] != 1)
            g.m.putSprite(s.caveTargetX[i], s.caveTargetY[i], g.spr.sprTarget);
    }
}

}  // namespace seaward
