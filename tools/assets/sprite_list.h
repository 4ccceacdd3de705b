#pragma once

#include <array>

#include "game_state/game_state.h"

namespace seaward::assets {

using Rect = SpriteRect;

struct NamedSprite {
    const char* name;
    // Points into the SpriteSet given to spriteList and owns nothing, so that set must outlive the
    // entry; a temporary set would leave it dangling.
    const Sprite* sprite;
    Rect rect;  // where start-up cuts it from the sprite picture
};

// The twenty sprites in the order they are cut from the sprite picture.
inline std::array<NamedSprite, 20> spriteList(const SpriteSet& s) {
    std::array<NamedSprite, 20> list{};
    static_assert(std::size(kSpriteCuts) == list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = {kSpriteCuts[i].name, &(s.*kSpriteCuts[i].sprite), kSpriteCuts[i].rect};
    return list;
}

}  // namespace seaward::assets
