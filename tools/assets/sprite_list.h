/*
 * Ties the sprites of a SpriteSet to their names and to their rectangles in the sprite picture, so
 * that code can loop over them instead of naming fields. spriteList builds the table anew on each
 * call and copies no sprite.
 */
#pragma once

#include <array>

#include "game_state/game_state.h"

namespace seaward::assets {

// A rectangle of the sprite picture, both corners included.
struct Rect {
    // With both corners included the width is x2 - x1 + 1: sprShipRight, 10 to 42 by 110 to 121,
    // is 33 pixels wide and 12 high.
    int x1, y1, x2, y2;
};

struct NamedSprite {
    const char* name;
    // Points into the SpriteSet given to spriteList and owns nothing, so that set must outlive the
    // entry; a temporary set would leave it dangling.
    const Sprite* sprite;
    Rect rect;  // where start-up cuts it from the sprite picture
};

// The twenty sprites in the order they are cut from the sprite picture.
inline std::array<NamedSprite, 20> spriteList(const SpriteSet& s) {
    // The array size is fixed at 20: a new sprite needs the size raised as well, and an entry
    // missing here would leave null pointers at the end.
    return {{{"sprSceneryLarge", &s.sprSceneryLarge, {70, 115, 145, 185}},
             {"sprMarker", &s.sprMarker, {80, 100, 85, 108}},
             {"sprSection5Object", &s.sprSection5Object, {215, 96, 237, 104}},
             {"sprFlyerA", &s.sprFlyerA, {70, 90, 78, 98}},
             {"sprFlyerB", &s.sprFlyerB, {85, 90, 93, 98}},
             {"sprFlyerC", &s.sprFlyerC, {100, 90, 108, 98}},
             {"sprBomb", &s.sprBomb, {45, 95, 55, 105}},
             {"sprDot", &s.sprDot, {150, 105, 152, 107}},
             {"sprDiver", &s.sprDiver, {160, 100, 179, 115}},
             {"sprTarget", &s.sprTarget, {10, 145, 60, 150}},
             {"sprSection7Object", &s.sprSection7Object, {171, 126, 319, 172}},
             {"sprScenerySmall", &s.sprScenerySmall, {190, 90, 206, 102}},
             {"sprEnemyA", &s.sprEnemyA, {98, 70, 107, 82}},
             {"sprEnemyB", &s.sprEnemyB, {120, 72, 129, 84}},
             {"sprEnemyC", &s.sprEnemyC, {140, 73, 149, 85}},
             {"sprSection6Object", &s.sprSection6Object, {120, 100, 137, 107}},
             {"sprShipLeft", &s.sprShipLeft, {10, 90, 42, 103}},
             {"sprShipRight", &s.sprShipRight, {10, 110, 42, 121}},
             {"sprCrater", &s.sprCrater, {45, 122, 61, 127}},
             {"sprSpark", &s.sprSpark, {190, 79, 192, 81}}}};
}

}  // namespace seaward::assets
