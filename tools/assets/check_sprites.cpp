#include <cstddef>

#include "check_parts.h"
#include "sprite_list.h"

namespace seaward::assets {
namespace {

// The pixel of a sprite, 0 outside it (where the sprite draws nothing).
int spritePixel(const Sprite& s, int x, int y) {
    return x < 0 || y < 0 || x >= s.width || y >= s.height ? 0 : s.at(x, y);
}

void expectPixel(const char* name, const Sprite& s, int x, int y, int colour, const char* why,
                 Findings& out) {
    const int got = spritePixel(s, x, y);
    if (got != colour)
        out.push_back(std::string(name) + ": pixel (" + std::to_string(x) + "," +
                      std::to_string(y) + ") is colour " + std::to_string(got) + ", " + why +
                      " needs " + std::to_string(colour));
}

}  // namespace

void checkSprites(const GameRig& rig, Findings& out) {
    const SpriteSet& spr = rig.g.spr;
    const GameState& s = rig.g.s;
    expectPixel("sprDot", spr.sprDot, 0, 0, 0, "the torpedo's first probe", out);
    for (std::size_t i = 1; i <= 7; ++i) {
        const int dx = static_cast<int>(s.shipProbeDX[i]), dy = static_cast<int>(s.shipProbeDY[i]);
        const int c = static_cast<int>(s.shipProbeColour[i]);
        const std::string why = "ship probe " + std::to_string(i);
        expectPixel("sprShipRight", spr.sprShipRight, dx, dy, c, why.c_str(), out);
        // The left-facing image is drawn 3 right of and 2 above the ship's place.
        expectPixel("sprShipLeft", spr.sprShipLeft, dx - 3, dy + 2, c, why.c_str(), out);
    }
    for (std::size_t i = 1; i <= 5; ++i) {
        const std::string why = "diver probe " + std::to_string(i);
        expectPixel("sprDiver", spr.sprDiver, static_cast<int>(s.diverProbeDX[i]),
                    static_cast<int>(s.diverProbeDY[i]), static_cast<int>(s.diverProbeColour[i]),
                    why.c_str(), out);
    }
    expectPixel("sprTarget", spr.sprTarget, 20, 2, 3, "the test for a shown target", out);
    expectPixel("sprBomb", spr.sprBomb, 8, 1, 0, "a shot fired to the right", out);
    const auto list = spriteList(spr);
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const Rect a = list[i].rect, b = list[j].rect;
            if (a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2)
                out.push_back(std::string(list[i].name) + ": its rectangle overlaps " +
                              list[j].name + "'s");
        }
}

}  // namespace seaward::assets
