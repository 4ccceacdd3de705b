/*
 * Carries out the loss of a ship: loseShip flashes the background, clears moving objects away,
 * lowers the ship count and ends the game at zero. At sea it then replaces the old ship image with
 * a fresh one. In the cavern it returns before touching that image.
 */
#include "finale/finale.h"
#include "hostiles/hostiles.h"

namespace seaward {

namespace {

constexpr int kFlashCycles = 9;
constexpr int kTonesPerColour = 50;
constexpr int kBlue = 1;
constexpr int kRed = 4;

// Uses 9 x 2 x 50 = 900 random numbers, so changing a count shifts the sequence for whatever draws
// from it next.
void flashBackground(Game& g) {
    auto& m = g.m;
    for (int cycle = 0; cycle < kFlashCycles; ++cycle) {
        m.setBackground(kBlue);
        // Silent tones: they only stop the speaker, but each one draws a random number.
        for (int i = 0; i < kTonesPerColour; ++i) m.tone(m.random() * 100.0f + 40.0f, 0.001);
        m.setBackground(kRed);
        for (int i = 0; i < kTonesPerColour; ++i) m.tone(140.0f - m.random() * 100.0f, 0.001);
    }
    m.setBackground(0);
}

// Drawing a sprite again in place takes it off, so this happens only while its flag is set;
// otherwise a stray image would appear.
void removeMovingObjects(Game& g) {
    auto& s = g.s;
    if (s.bombActive != 0) {
        g.m.putSprite(s.bombX, s.bombY, g.spr.sprBomb);
        s.bombActive = 0;
    }
    if (s.enemyShotActive != 0) {
        g.m.putSprite(s.enemyShotX, s.enemyShotY, g.spr.sprDot);
        s.enemyShotActive = 0;
    }
    if (s.flyerActive != 0) removeFlyer(g);
    if (s.torpedoActive != 0) {
        g.m.putSprite(s.torpedoX, s.torpedoY, g.spr.sprDot);
        s.torpedoActive = 0;
    }
}

}  // namespace

Next loseShip(Game& g) {
    auto& s = g.s;
    auto& m = g.m;
    m.systemPort(1);
    s.shipLost = 0;
    // removeFlyer takes the flyer off where its previous frame was; make that where it is.
    s.flyerPrevX = s.flyerX;
    s.flyerPrevY = s.flyerY;
    flashBackground(g);
    m.tone(100, 1);
    removeMovingObjects(g);

    s.shipsLeft = s.shipsLeft - 1;
    // endGame does not return: going from 1 ship to 0 stops here.
    if (s.shipsLeft < 1) endGame(g);
    m.locate(25, 30);
    m.printText("SHIPS =");
    m.printNumber(static_cast<float>(s.shipsLeft));
    m.systemPort(76);
    // The cavern puts its diver back itself.
    if (s.inCave == 1) return Next::FrameLoop;

    // Erase first: this needs the old heading and place, which the lines below overwrite.
    if (s.headingRight == 1) {
        m.putSprite(s.shipX, s.shipY, g.spr.sprShipRight);
    } else {
        m.putSprite(s.shipX + kShipLeftImageDX, s.shipY + kShipLeftImageDY, g.spr.sprShipLeft);
    }
    s.headingRight = 1;
    s.facingLeft = 0;
    s.shipSpeed = kFullSpeed;
    s.shipX = kFreshShipX;
    s.shipY = kFreshShipY;
    m.putSprite(s.shipX, s.shipY, g.spr.sprShipRight);
    return Next::FrameLoop;
}

}  // namespace seaward
