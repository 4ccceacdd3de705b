/*
 * Takes the machine from a bare screen to the point where a section can be built. startUp resets
 * the game state, then the helpers fill it: joystick limits, sprites cut from a loaded picture, a
 * sine table and the starting values. The order matters, since the sprites exist only as pixels on
 * the screen until they are cut. It ends by handing control to the section builder.
 */
#include "startup/start_up.h"

#include <cmath>

#include "startup/level_tables.h"

namespace seaward {

Next startUp(Game& g) {
    Machine& m = g.m;
    m.systemPort(1);
    m.screenMode();
    m.crtWrite(2, 0);  // hidden from here until the builder shows the first strip
    m.clearScreen();
    // Must come before the calibration and the sine path, which write into this state and would be
    // wiped.
    g.s = GameState{};
    calibrateJoystick(g);
    // Presses count from here on: anything latched before start-up is dropped.
    m.joystick().askButton(0);
    m.joystick().askButton(4);
    m.loadScreenImage("IMAGES.MVT");
    // Cuts from the screen, so it belongs between loading the picture and clearing it.
    captureSprites(g);
    buildSinePath(g);
    loadLevelTables(g);
    m.clearScreen();  // the sprite picture is never shown
    setStartingState(g.s);
    m.systemPort(76);
    return Next::BuildSection;
}

// Sets only these fields; the rest keep what the reset and earlier steps left.
void setStartingState(GameState& s) {
    s.level = 1;
    s.shipsLeft = 5;
    s.shipSpeed = kFullSpeed;
    s.flyerStep = 0;
    s.section = 13;
    s.headingRight = 1;
    s.caveSection = -1;
    s.shipX = 150;
    s.shipY = 40;
}

// Wherever the stick rests now becomes the centre: a steady reading of 80 gives limits of 60 and
// 100.
void calibrateJoystick(Game& g) {
    // The second X reading samples the Y axis that both vertical limits come from.
    g.s.joyLeftLimit = static_cast<float>(g.m.stickX() - 20);
    g.s.joyRightLimit = static_cast<float>(g.m.stickX() + 20);
    g.s.joyUpLimit = static_cast<float>(g.m.stickY() - 20);
    g.s.joyDownLimit = static_cast<float>(g.m.stickY() + 20);
}

void captureSprites(Game& g) {
    Machine& m = g.m;
    SpriteSet& spr = g.spr;
    spr.sprSceneryLarge = m.getSprite(70, 115, 145, 185);
    spr.sprMarker = m.getSprite(80, 100, 85, 108);
    spr.sprSection5Object = m.getSprite(215, 96, 237, 104);
    spr.sprFlyerA = m.getSprite(70, 90, 78, 98);
    spr.sprFlyerB = m.getSprite(85, 90, 93, 98);
    spr.sprFlyerC = m.getSprite(100, 90, 108, 98);
    spr.sprBomb = m.getSprite(45, 95, 55, 105);
    spr.sprDot = m.getSprite(150, 105, 152, 107);
    spr.sprDiver = m.getSprite(160, 100, 179, 115);
    spr.sprTarget = m.getSprite(10, 145, 60, 150);
    spr.sprSection7Object = m.getSprite(171, 126, 319, 172);
    spr.sprScenerySmall = m.getSprite(190, 90, 206, 102);
    spr.sprEnemyA = m.getSprite(98, 70, 107, 82);
    spr.sprEnemyB = m.getSprite(120, 72, 129, 84);
    spr.sprEnemyC = m.getSprite(140, 73, 149, 85);
    spr.sprSection6Object = m.getSprite(120, 100, 137, 107);
    // This cut is two rows taller than the right-facing one.
    spr.sprShipLeft = m.getSprite(10, 90, 42, 103);
    spr.sprShipRight = m.getSprite(10, 110, 42, 121);
    spr.sprCrater = m.getSprite(45, 122, 61, 127);
    spr.sprSpark = m.getSprite(190, 79, 192, 81);
}

void buildSinePath(Game& g) {
    // The angle is a / 10 radians, from 3.0 to 18.0, filling slots 1 to 151; slot 0 is not
    // written. For a = 30, sin(3.0) is about 0.141, so slot 1 holds about 178.3. Values stay
    // within 30 to 290.
    for (int a = 30; a <= 180; ++a) {
        g.s.sinePath[static_cast<std::size_t>(a - 29)] =
            static_cast<float>(std::sin(static_cast<float>(a) / 10.0f) * 130.0f + 160.0f);
    }
}

}  // namespace seaward
