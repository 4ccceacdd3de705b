/*
 * Moves the ship one pass at a time: steerShip reads key, stick and buttons, sails left or right,
 * then handles quitting, speed and height. An image is removed by drawing it again where it stood,
 * so the ship's place and facing flags must match what is on the screen. lowestRowFrom limits how
 * deep the ship may go, and lowestShipY searches for the deepest height within that limit.
 */
#include <algorithm>

#include "play/play.h"

namespace seaward {

namespace {

constexpr int kLastRow = kScreenHeight - 1;

void putShipLeft(Game& g, float x, float y) {
    g.m.putSprite(x + kShipLeftImageDX, y + kShipLeftImageDY, g.spr.sprShipLeft);
}
void putShipRight(Game& g, float x, float y) {
    g.m.putSprite(x, y, g.spr.sprShipRight);
}

}  // namespace

float lowestRowFrom(const Game& g, float y) {
    const auto& s = g.s;
    // An image of height h placed at y ends at y + h - 1; the left one also starts 2 rows higher.
    float lowest =
        std::max(y + static_cast<float>(g.spr.sprShipRight.height) - 1,
                 y + kShipLeftImageDY + static_cast<float>(g.spr.sprShipLeft.height) - 1);
    for (std::size_t i = 1; i < s.shipProbeDY.size(); ++i)
        lowest = std::max(lowest, y + s.shipProbeDY[i]);
    const float torpedoY = y + kTorpedoBelowShip;
    lowest = std::max(lowest, torpedoY + static_cast<float>(g.spr.sprDot.height) - 1);
    for (std::size_t i = 1; i < s.torpedoProbeDY.size(); ++i)
        lowest = std::max(lowest, torpedoY + s.torpedoProbeDY[i]);
    return lowest;
}

int lowestShipY(const Game& g) {
    // The reach grows with y, so the first height that fits on the way up is the lowest; the
    // search stops at 0 even if none fits.
    int y = kLastRow;
    while (y > 0 && lowestRowFrom(g, static_cast<float>(y)) > kLastRow) --y;
    return y;
}

std::optional<Next> steerShip(Game& g) {
    auto& s = g.s;
    auto& m = g.m;
    m.tone(s.shipY + 40, 0.05);
    // The sideways redraws below erase at prevShipY, which may still hold the row before the last
    // climb or descent.
    s.prevShipY = s.shipY;
    s.key = m.readKey();
    s.joyX = m.stickX();
    s.joyY = m.stickY();
    s.fireA = m.buttonPressed(0);
    s.fireB = m.buttonPressed(4);
    m.flushKeys();

    bool sailLeft = s.facingLeft == 1;
    if (!sailLeft && (static_cast<float>(s.joyX) < s.joyLeftLimit || s.key == "4")) {
        s.facingLeft = 1;
        s.headingRight = 0;
        putShipLeft(g, s.shipX, s.shipY);
        putShipRight(g, s.shipX, s.shipY);
        sailLeft = true;
    }
    if (sailLeft) {
        s.prevShipX = s.shipX;
        s.shipX = s.shipX - s.shipSpeed;
        if (s.shipX < kShipLeftEdge) {
            // The builder clears the play area, so the old image is left as it is.
            s.shipX = kShipRightEdge;
            s.section = sectionWestOf(s.section);
            return Next::BuildSection;
        }
        // When the ship is stopped, both draws land on the same place and cancel, so it stays
        // visible.
        putShipLeft(g, s.shipX, s.shipY);
        putShipLeft(g, s.prevShipX, s.prevShipY);
    }

    bool sailRight = s.headingRight == 1;
    // A right turn comes after the left step: at speed 3 a ship at 100 goes to 97, turns and is
    // back at 100 in one pass.
    if (!sailRight && (static_cast<float>(s.joyX) > s.joyRightLimit || s.key == "6")) {
        s.headingRight = 1;
        s.facingLeft = 0;
        putShipRight(g, s.shipX, s.shipY);
        putShipLeft(g, s.shipX, s.shipY);
        sailRight = true;
    }
    if (sailRight) {
        s.prevShipX = s.shipX;
        s.shipX = s.shipX + s.shipSpeed;
        if (s.shipX > kShipRightEdge) {
            s.shipX = kShipLeftEdge;
            s.section = sectionEastOf(s.section);
            return Next::BuildSection;
        }
        putShipRight(g, s.shipX, s.shipY);
        putShipRight(g, s.prevShipX, s.prevShipY);
    }

    if (s.key == "Q") {
        s.shipsLeft = 0;
        return Next::LoseShip;
    }

    // The sideways move is already done, so a new speed counts from the next pass; a ship stopped
    // from 3 restarts at 2.
    if (s.fireB == -1 || s.key == "S") s.shipSpeed = toggledSpeed(s.shipSpeed);

    bool redraw = false;
    if (static_cast<float>(s.joyY) > s.joyDownLimit || s.key == "2") {
        s.prevShipY = s.shipY;
        s.shipY = s.shipY + kShipClimb;
        // Scenery normally ends a descent first; a picture with open water down to the
        // last row must not carry the ship or its torpedo off the screen.
        if (lowestRowFrom(g, s.shipY) > kLastRow) {
            s.shipY = s.prevShipY;
        } else {
            redraw = true;
        }
    } else if (static_cast<float>(s.joyY) < s.joyUpLimit || s.key == "8") {
        s.prevShipY = s.shipY;
        s.shipY = s.shipY - kShipClimb;
        if (s.shipY < kShipTopRow) {
            s.shipY = s.prevShipY;
        } else {
            redraw = true;
        }
    }
    // The image already stands at the current shipX, so both draws use it and only the row
    // differs.
    if (redraw) {
        if (s.facingLeft == 1) {
            putShipLeft(g, s.shipX, s.shipY);
            putShipLeft(g, s.shipX, s.prevShipY);
        } else {
            putShipRight(g, s.shipX, s.shipY);
            putShipRight(g, s.shipX, s.prevShipY);
        }
    }
    return std::nullopt;
}

}  // namespace seaward
