#include "startup/start_up.h"

#include <cmath>

#include "startup/level_tables.h"

namespace seaward {

Next startUp(Game& g) {
    Machine& m = g.m;
    m.systemPort(1);
    m.screenMode();
    m.crtWrite(kCrtSyncRegister, kCrtNoSync);  // hidden from here until the builder shows the first strip
    m.clearScreen();
    g.s = GameState{};
    calibrateJoystick(g);
    // Presses count from here on: anything latched before start-up is dropped.
    m.joystick().askButton(0);
    m.joystick().askButton(4);
    m.loadScreenImage("IMAGES.MVT");
    captureSprites(g);
    buildSinePath(g);
    loadLevelTables(g);
    m.clearScreen();  // the sprite picture is never shown
    setStartingState(g.s);
    m.systemPort(76);
    return Next::BuildSection;
}

void setStartingState(GameState& s) {
    s.level = 1;
    s.shipsLeft = 5;
    s.shipSpeed = kFullSpeed;
    s.flyerStep = 0;
    s.section = kSections;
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
    for (const SpriteCut& cut : kSpriteCuts)
        g.spr.*cut.sprite = g.m.getSprite(cut.rect.x1, cut.rect.y1, cut.rect.x2, cut.rect.y2);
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
