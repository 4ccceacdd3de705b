#pragma once

#include <array>

#include "game_state/game_state.h"

namespace seaward::assets {

struct NamedSprite {
    const char* name;
    const Sprite* sprite;
};

// The twenty sprites in the order they are cut from the sprite picture.
inline std::array<NamedSprite, 20> spriteList(const SpriteSet& s) {
    return {{{"sprSceneryLarge", &s.sprSceneryLarge},
             {"sprMarker", &s.sprMarker},
             {"sprSection5Object", &s.sprSection5Object},
             {"sprFlyerA", &s.sprFlyerA},
             {"sprFlyerB", &s.sprFlyerB},
             {"sprFlyerC", &s.sprFlyerC},
             {"sprBomb", &s.sprBomb},
             {"sprDot", &s.sprDot},
             {"sprDiver", &s.sprDiver},
             {"sprTarget", &s.sprTarget},
             {"sprSection7Object", &s.sprSection7Object},
             {"sprScenerySmall", &s.sprScenerySmall},
             {"sprEnemyA", &s.sprEnemyA},
             {"sprEnemyB", &s.sprEnemyB},
             {"sprEnemyC", &s.sprEnemyC},
             {"sprSection6Object", &s.sprSection6Object},
             {"sprShipLeft", &s.sprShipLeft},
             {"sprShipRight", &s.sprShipRight},
             {"sprCrater", &s.sprCrater},
             {"sprSpark", &s.sprSpark}}};
}

}  // namespace seaward::assets
