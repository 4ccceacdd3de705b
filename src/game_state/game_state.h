#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "services/screen.h"

namespace seaward {

inline constexpr int kSections = 13;
inline constexpr int kShipsPerSection = 3;
// Sinking all of them opens the way to the dive.
inline constexpr int kEnemyShips = kSections * kShipsPerSection;

// The ship sets out, and a fresh one sails after a loss, at this speed.
inline constexpr float kFullSpeed = 3;

// Where the level tables keep enemy ship k (1 to 3) of a section.
constexpr std::size_t slot(int section, int k) {
    return static_cast<std::size_t>(section * 10 + k);
}
inline constexpr int kEnemySlots = static_cast<int>(slot(kSections, kShipsPerSection)) + 1;

// The twenty sprites, cut from IMAGES.MVT at start-up in this order.
struct SpriteSet {
    Sprite sprSceneryLarge, sprMarker, sprSection5Object, sprFlyerA, sprFlyerB, sprFlyerC, sprBomb,
        sprDot, sprDiver, sprTarget, sprSection7Object, sprScenerySmall, sprEnemyA, sprEnemyB,
        sprEnemyC, sprSection6Object, sprShipLeft, sprShipRight, sprCrater, sprSpark;
};

// The ship facing left is drawn this far from its place (facing right, at it).
inline constexpr int kShipLeftImageDX = 3;
inline constexpr int kShipLeftImageDY = -2;

// A rectangle of the sprite picture, both corners included.
struct SpriteRect {
    int x1, y1, x2, y2;
};

// Where start-up cuts each sprite from the sprite picture, in the order it cuts them.
struct SpriteCut {
    const char* name;
    Sprite SpriteSet::*sprite;
    SpriteRect rect;
};
inline constexpr SpriteCut kSpriteCuts[] = {
    {"sprSceneryLarge", &SpriteSet::sprSceneryLarge, {70, 115, 145, 185}},
    {"sprMarker", &SpriteSet::sprMarker, {80, 100, 85, 108}},
    {"sprSection5Object", &SpriteSet::sprSection5Object, {215, 96, 237, 104}},
    {"sprFlyerA", &SpriteSet::sprFlyerA, {70, 90, 78, 98}},
    {"sprFlyerB", &SpriteSet::sprFlyerB, {85, 90, 93, 98}},
    {"sprFlyerC", &SpriteSet::sprFlyerC, {100, 90, 108, 98}},
    {"sprBomb", &SpriteSet::sprBomb, {45, 95, 55, 105}},
    {"sprDot", &SpriteSet::sprDot, {150, 105, 152, 107}},
    {"sprDiver", &SpriteSet::sprDiver, {160, 100, 179, 115}},
    {"sprTarget", &SpriteSet::sprTarget, {10, 145, 60, 150}},
    {"sprSection7Object", &SpriteSet::sprSection7Object, {171, 126, 319, 172}},
    {"sprScenerySmall", &SpriteSet::sprScenerySmall, {190, 90, 206, 102}},
    {"sprEnemyA", &SpriteSet::sprEnemyA, {98, 70, 107, 82}},
    {"sprEnemyB", &SpriteSet::sprEnemyB, {120, 72, 129, 84}},
    {"sprEnemyC", &SpriteSet::sprEnemyC, {140, 73, 149, 85}},
    {"sprSection6Object", &SpriteSet::sprSection6Object, {120, 100, 137, 107}},
    {"sprShipLeft", &SpriteSet::sprShipLeft, {10, 90, 42, 103}},
    {"sprShipRight", &SpriteSet::sprShipRight, {10, 110, 42, 121}},
    {"sprCrater", &SpriteSet::sprCrater, {45, 122, 61, 127}},
    {"sprSpark", &SpriteSet::sprSpark, {190, 79, 192, 81}},
};

// Every shared variable of the game, under the game's own names. Numbers the game keeps
// in single precision are floats; flags and counters are ints. Everything starts at 0.
struct GameState {
    // Sea and ship.
    int section = 0;
    float shipX = 0, shipY = 0, prevShipX = 0, prevShipY = 0;
    float shipSpeed = 0;
    int headingRight = 0, facingLeft = 0;
    int shipsLeft = 0;
    float score = 0;
    int level = 0, caveSection = 0;
    int killCount = 0;
    int shipLost = 0, caveTargetHit = 0, inCave = 0;
    int eastStripDrawn = 0, westStripDrawn = 0;

    // Controls of the last pass.
    std::string key;
    int joyX = 0, joyY = 0, fireA = 0, fireB = 0;
    float joyLeftLimit = 0, joyRightLimit = 0, joyUpLimit = 0, joyDownLimit = 0;

    // Objects in flight.
    int torpedoActive = 0, bombActive = 0, enemyShotActive = 0, flyerActive = 0;

    // Screen.
    int enemyFrame = 0;
    float rulerX = 0, craterX = 0, craterY = 0;
    int rulerBlink = 0;

    // Level tables.
    std::array<float, kEnemySlots> enemyX{}, enemyY{}, enemyDown{}, enemyMapX{}, enemyMapY{};
    std::array<float, 8> shipProbeDX{}, shipProbeDY{}, shipProbeColour{};
    std::array<float, 5> torpedoProbeDX{}, torpedoProbeDY{};
    std::array<float, 7> diverProbeDX{}, diverProbeDY{}, diverProbeColour{};
    std::array<float, 7> caveBarX{}, caveBarY{}, caveSlabX{}, caveSlabY{}, caveTargetX{},
        caveTargetY{};
    std::array<float, 152> sinePath{};

    // Torpedo.
    float torpedoX = 0, torpedoY = 0, torpedoDX = 0, torpedoPrevX = 0;

    // Volcano.
    int eruptionActive = 0, shakeCycles = 0, shakePhase = 0, eruptionReset = 0;
    float debrisRise = 0, sparkRise = 0, outerRise = 0, sparkSpread = 0, outerSpread = 0;

    // Bomb and enemy shot.
    int bombShip = 0;
    float bombX = 0, bombY = 0, bombPrevY = 0, bombDY = 0, bombTargetY = 0;
    float enemyShotX = 0, enemyShotY = 0, enemyShotPrevX = 0, enemyShotDX = 0;

    // Flyer.
    int flyerKind = 0, flyerStep = 0, flyerPrevStep = 0;
    float flyerX = 0, flyerY = 0, flyerPrevX = 0, flyerPrevY = 0;

    // Cavern.
    std::array<int, 7> caveTargetCleared{};
    int caveBarOffset = 0, caveBarStep = 0, caveBarColour = 0;
    int caveSlabOffset = 0, caveSlabStep = 0, caveSlabColour = 0;
    int caveTick = 0;

    bool operator==(const GameState&) const = default;
};

}  // namespace seaward
