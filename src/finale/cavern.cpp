#include "finale/finale.h"
#include "sections/sections.h"

namespace seaward {
namespace {

// The cavern picture is meant to stop the diver before it gets here; should it not, the
// edge of the screen holds the diver as the floor does, rather than the image leaving the
// page or the frame's tone dropping below what the speaker accepts.
constexpr float kLowestToneHz = 37;

void keepDiverOnScreen(Game& g) {
    GameState& s = g.s;
    const int x = roundCoord(s.shipX);
    if (x < 0 || x + g.spr.sprDiver.width > kScreenWidth) s.shipX = s.prevShipX;
    if (diverTooHigh(s.shipY)) s.shipY = s.prevShipY;
}

}  // namespace

bool diverTooHigh(float y) {
    return roundCoord(kDiverToneHzPerRow * y) < kLowestToneHz;
}

int diverTopRow() {
    float y = 0;
    while (diverTooHigh(y)) y += kDiverSinking;
    return roundCoord(y);
}

void enterCave(Game& g) {
    GameState& s = g.s;
    s.inCave = 1;
    s.westStripDrawn = 0;
    s.eastStripDrawn = 0;
    s.caveTargetHit = 0;
    g.m.crtWrite(kCrtSyncRegister, kCrtNoSync);
    g.m.clearScreen();
    g.m.setPoint(0, 100);
    drawPicture(g, 16);
    g.m.paint(1, 5, 1, 1);
    g.m.putSprite(125, 190, g.spr.sprFlyerA);
    g.m.putSprite(140, 190, g.spr.sprFlyerB);
    g.m.putSprite(155, 190, g.spr.sprFlyerC);
    s.shipX = 265;
    s.shipY = 160;
    g.m.putSprite(265, 160, g.spr.sprDiver);
    for (std::size_t i = 1; i <= 6; ++i) {
        g.m.filledBox(s.caveBarX[i], s.caveBarY[i], s.caveBarX[i] + kCaveBarWidth,
                      s.caveBarY[i] + kCaveBarHeight, 2);
        g.m.filledBox(s.caveSlabX[i], s.caveSlabY[i], s.caveSlabX[i] + kCaveSlabWidth,
                      s.caveSlabY[i] + kCaveSlabHeight, 2);
    }
    s.caveSection = s.caveSection + 1;
    if (s.caveSection > kLastCaveSection) {
        s.caveSection = 0;
        s.level = s.level + 1;
        for (std::size_t i = 1; i <= 6; ++i) s.caveTargetCleared[i] = 0;
    }
    g.m.locate(1, 5);
    g.m.printText("LEVEL =");
    g.m.printNumber(static_cast<float>(s.level));
    g.m.newLine();
    g.m.locate(1, 25);
    g.m.printText("SECTION =");
    g.m.printNumber(static_cast<float>(s.caveSection));
    g.m.newLine();
    s.section = kDiveSection;
    s.caveBarOffset = 12;
    s.caveSlabOffset = 29;
    s.caveBarStep = 1;
    s.caveSlabStep = 1;
    s.caveBarColour = 0;
    s.caveSlabColour = 0;
    printStatusLine(g);
    // The screen is new: nothing of the sea is left to erase.
    s.bombActive = 0;
    s.enemyShotActive = 0;
    s.flyerActive = 0;
    s.torpedoActive = 0;
    for (int sec = 1; sec <= kSections; ++sec) {
        for (int k = 1; k <= kShipsPerSection; ++k) s.enemyDown[slot(sec, k)] = 0;
    }
    g.m.crtWrite(kCrtSyncRegister, kCrtNormalSync);
    g.m.systemPort(76);
    caveLoop(g);
}

void caveLoop(Game& g) {
    for (;;) {
        g.m.tone(kDiverToneHzPerRow * g.s.shipY, 0.05);
        checkDiver(g);
        if (moveDiver(g)) return;
    }
}

bool moveDiver(Game& g) {
    GameState& s = g.s;
    // The sea's key is left alone: the cavern reads into its own.
    const std::string key = g.m.readKey();
    s.joyX = g.m.stickX();
    s.joyY = g.m.stickY();
    g.m.flushKeys();
    s.prevShipX = s.shipX;
    s.prevShipY = s.shipY;
    if (key == kDiverLeft.key || s.joyX < s.joyLeftLimit) {
        s.shipX = s.shipX + kDiverLeft.dx;
    } else if (key == kDiverRight.key || s.joyX > s.joyRightLimit) {
        s.shipX = s.shipX + kDiverRight.dx;
    } else if (key == kDiverDown.key || s.joyY > s.joyDownLimit) {
        s.shipY = s.shipY + kDiverDown.dy;
    } else if (key == kDiverUp.key || s.joyY < s.joyUpLimit) {
        s.shipY = s.shipY + kDiverUp.dy;
    } else if (key == "Q") {
        s.shipsLeft = 0;
        loseShip(g);  // with no ship left the game ends there
        return true;
    }
    s.shipY = s.shipY + kDiverSinking;
    if (s.caveTargetHit == 1 && s.shipY > kCaveFloor) {
        // The section builder clears the diver with the screen.
        s.shipX = 150;
        s.shipY = 50;
        return true;
    }
    if (s.shipY > kCaveFloor) s.shipY = s.prevShipY;
    keepDiverOnScreen(g);
    g.m.putSprite(s.shipX, s.shipY, g.spr.sprDiver);
    g.m.putSprite(s.prevShipX, s.prevShipY, g.spr.sprDiver);
    return false;
}

}  // namespace seaward
