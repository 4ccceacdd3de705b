/*
 * Checks the sprites against what the game's tests of single pixels expect of them. expectPixel
 * compares one pixel with the colour a probe needs, where the probe tables come from the rig's own
 * game state. expectReadable looks at the shape of a sprite, to make sure it can be seen on any
 * ground. Last, the rectangles in the sprite list are compared in pairs.
 */
#include <cstddef>
#include <optional>
#include <utility>

#include "check_parts.h"
#include "sprite_list.h"

namespace seaward::assets {
namespace {

// The pixel of a sprite, 0 outside it (where the sprite draws nothing).
int spritePixel(const Sprite& s, int x, int y) {
    return x < 0 || y < 0 || x >= s.width || y >= s.height ? 0 : s.at(x, y);
}

// A place outside the sprite counts as colour 0, so a probe there holds if 0 is what it needs and
// is reported otherwise.
void expectPixel(const char* name, const Sprite& s, int x, int y, int colour, const char* why,
                 Findings& out) {
    const int got = spritePixel(s, x, y);
    if (got != colour)
        out.push_back(std::string(name) + ": pixel (" + std::to_string(x) + "," +
                      std::to_string(y) + ") is colour " + std::to_string(got) + ", " + why +
                      " needs " + std::to_string(colour));
}

// Drawn by exclusive-or, a sprite shows each of its colours c as c ^ g over ground g. One
// outline colour and a core of another keep two colours apart from the ground, whatever it
// is: the outline stands out from the ground and the core from the outline.
void expectReadable(const char* name, const Sprite& s, Findings& out) {
    // The first edge pixel in reading order sets the outline colour, and the other edge pixels
    // must match it. With outline 3 and core 1 on ground 2, the screen shows 1 and 3 beside 2, so
    // all three stay apart.
    std::optional<int> outline;
    std::optional<Point> first;
    bool core = false;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int c = s.at(x, y);
            if (c == 0) continue;
            // A pixel is on the edge when one of its four direct neighbours is 0 or lies outside
            // the sprite. Diagonals do not count, but the rim of a hole inside the sprite does.
            const bool edge = spritePixel(s, x - 1, y) == 0 || spritePixel(s, x + 1, y) == 0 ||
                              spritePixel(s, x, y - 1) == 0 || spritePixel(s, x, y + 1) == 0 ||
                              x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
            if (!edge) continue;
            if (!outline) {
                outline = c;
                first = Point{x, y};
            } else if (c != *outline) {
                out.push_back(cat(name, ": its outline is not one colour (pixel (", num(first->x),
                                  ",", num(first->y), ") is ", num(*outline), ", (", num(x), ",",
                                  num(y), ") is ", num(c),
                                  "), so it does not read on every ground"));
                // One mismatch is enough: without a single outline colour, the search for a core
                // has nothing to compare with.
                return;
            }
        }
    // Pixels on the border of the sprite are edge pixels, so the search leaves them out; a sprite
    // under 3 by 3 can have no core. A blank sprite has no outline, skips the loop and is reported
    // below.
    for (int y = 1; y + 1 < s.height && outline; ++y)
        for (int x = 1; x + 1 < s.width; ++x) {
            const int c = s.at(x, y);
            core = core || (c != 0 && c != *outline && spritePixel(s, x - 1, y) != 0 &&
                            spritePixel(s, x + 1, y) != 0 && spritePixel(s, x, y - 1) != 0 &&
                            spritePixel(s, x, y + 1) != 0);
        }
    if (!core)
        out.push_back(cat(name, ": nothing inside its outline differs from it, so on some ground ",
                          "it shows one colour only"));
}

}  // namespace

void checkSprites(const GameRig& rig, Findings& out) {
    const SpriteSet& spr = rig.g.spr;
    const GameState& s = rig.g.s;
    expectPixel("sprDot", spr.sprDot, 0, 0, 0, "the torpedo's first probe", out);
    // The probe tables count from 1, so entry 0 is not looked at.
    for (std::size_t i = 1; i <= 7; ++i) {
        const int dx = static_cast<int>(s.shipProbeDX[i]), dy = static_cast<int>(s.shipProbeDY[i]);
        const int c = static_cast<int>(s.shipProbeColour[i]);
        const std::string why = "ship probe " + std::to_string(i);
        // Both images must give the same colour at a probe, whichever way the ship faces. A probe
        // at (12,4) from the ship's place falls on pixel (12,4) of the right-facing image and on
        // (9,6) of the left-facing one.
        expectPixel("sprShipRight", spr.sprShipRight, dx, dy, c, why.c_str(), out);
        // The left-facing image is drawn 3 right of and 2 above the ship's place.
        expectPixel("sprShipLeft", spr.sprShipLeft, dx - 3, dy + 2, c, why.c_str(), out);
    }
    // checkCavern combines these same pixels with the ground by exclusive-or. When they equal the
    // probe colours, ground of colour 0 counts as open water there.
    for (std::size_t i = 1; i <= 5; ++i) {
        const std::string why = "diver probe " + std::to_string(i);
        expectPixel("sprDiver", spr.sprDiver, static_cast<int>(s.diverProbeDX[i]),
                    static_cast<int>(s.diverProbeDY[i]), static_cast<int>(s.diverProbeColour[i]),
                    why.c_str(), out);
    }
    expectPixel("sprTarget", spr.sprTarget, 20, 2, 3, "the test for a shown target", out);
    expectPixel("sprBomb", spr.sprBomb, 8, 1, 0, "a shot fired to the right", out);
    // What moves over the scenery, or stands on it.
    for (const auto& [name, sprite] :
         {std::pair<const char*, const Sprite*>{"sprEnemyA", &spr.sprEnemyA},
          {"sprEnemyB", &spr.sprEnemyB},
          {"sprEnemyC", &spr.sprEnemyC},
          {"sprBomb", &spr.sprBomb},
          {"sprFlyerA", &spr.sprFlyerA},
          {"sprFlyerB", &spr.sprFlyerB},
          {"sprFlyerC", &spr.sprFlyerC},
          {"sprDot", &spr.sprDot},
          {"sprDiver", &spr.sprDiver}})
        expectReadable(name, *sprite, out);
    const auto list = spriteList(spr);
    // With j below i, each pair is compared once and no rectangle with itself.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const Rect a = list[i].rect, b = list[j].rect;
            // The corners belong to the rectangles, so sharing one column is an overlap: if a ends
            // at x2 = 10, b may start at 11 but not at 10. They overlap only when they meet in
            // both x and y.
            if (a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2)
                out.push_back(std::string(list[i].name) + ": its rectangle overlaps " +
                              list[j].name + "'s");
        }
}

}  // namespace seaward::assets
