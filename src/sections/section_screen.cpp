/*
 * Builds the screen of the section in g.s.section and hands over to the frame loop. The strip at
 * the top is shared by a group of sections and drawn when its flag is clear; the play area below
 * it is rebuilt on each call from the section's record, picture and fixed object. State of the
 * previous screen is then reset before the status line, the remaining enemies and the ship go on.
 */
#include "hostiles/hostiles.h"
#include "sections/sections.h"
#include "startup/level_tables.h"

namespace seaward {
namespace {

constexpr int kRowsRegister = 166;  // the rows register as the game addresses it
// The low five bits choose the register: 166 = 5 * 32 + 6, so this addresses register 6.
static_assert((kRowsRegister & 31) == kCrtRowsRegister);
constexpr int kTopRowsOnly = 16;

// Draws sprite at each of count places x, y read from the list.
void putSprites(Game& g, ListReader& in, int count, const Sprite& sprite) {
    for (int i = 0; i < count; ++i) {
        // x and y are read in separate statements because C++ leaves the order of two in.next()
        // calls in one argument list open, which could swap them.
        const int x = in.next();
        const int y = in.next();
        g.m.putSprite(x, y, sprite);
    }
}

void blackDisc(Machine& m, int x, int y) {
    // The outline comes first: the paint from the centre is bounded by colour 0.
    m.circle(x, y, 5, 0);
    m.paint(x, y, 0, 0);
}

void drawFixedObject(Game& g) {
    Machine& m = g.m;
    switch (g.s.section) {
        case 5:
            m.putSprite(30, 160, g.spr.sprSection5Object);
            break;
        case 6:
            m.putSprite(285, 179, g.spr.sprSection6Object);
            break;
        case 7:
            m.putSprite(90, 139, g.spr.sprSection7Object);
            break;
        case 9: {
            ListReader in(section9Discs());
            for (int i = 0; i < 11; ++i) {
                const int x = in.next();
                blackDisc(m, x, in.next());
            }
            m.circle(70, 110, 4, 0);
            m.paint(70, 110, 0, 0);
            // Goes on in the same list: after the 11 pairs come 19 lone y values, 41 numbers in
            // all.
            for (int i = 0; i < 19; ++i) m.circle(70, in.next(), 2, 1);
            break;
        }
        case 10: {
            m.locate(20, 12);
            m.printText("U.S.S. STORMWATCH");
            m.newLine();
            ListReader in(section10Discs());
            for (int i = 0; i < 28; ++i) {
                const int x = in.next();
                blackDisc(m, x, in.next());
            }
            break;
        }
        case kSections:
            m.putSprite(227, 157, g.spr.sprDiver);
            break;
        default:
            break;
    }
}

void resetScreenState(Game& g) {
    GameState& s = g.s;
    s.flyerActive = 0;
    s.torpedoActive = 0;
    s.enemyShotActive = 0;
    s.eruptionReset = 1;
    resetEruption(g);
    s.enemyFrame = 0;
    s.bombActive = 0;
    s.shakePhase = 0;
    g.m.crtWrite(kCrtSyncRegister, kCrtNormalSync);  // ends a shake with the picture in its place
}

}  // namespace

void printStatusLine(Game& g) {
    Machine& m = g.m;
    m.locate(25, 2);
    m.printText("SCORE =");
    m.printNumber(g.s.score);
    m.locate(25, 30);
    m.printText("SHIPS =");
    m.printNumber(static_cast<float>(g.s.shipsLeft));
}

Next buildSectionScreen(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    // A strip comes back to the first step, so the build runs at most three times round.
    for (;;) {
        m.systemPort(1);
        s.caveTargetHit = 0;
        s.inCave = 0;
        m.crtWrite(kRowsRegister, kTopRowsOnly);  // the play area is drawn out of sight
        m.filledBox(0, 31, 320, 200, 0);
        // A strip clears the whole screen and sets its own flag, so the next turn blanks the play
        // area again and leaves the loop. Going from section 7 to 8 with only the west strip drawn
        // takes two turns.
        if (s.eastStripDrawn == 0 && s.section >= 8 && s.section <= kSections) {
            drawEastStrip(g);
        } else if (s.westStripDrawn == 0 && s.section >= 1 && s.section <= 7) {
            drawWestStrip(g);
        } else {
            break;
        }
    }

    // The record is read strictly front to back, so one read more or less shifts everything after
    // it.
    ListReader in(sectionRecord(s.section));
    for (int i = 0; i < 2; ++i) {
        const int x = in.next();
        m.filledBox(x, 1, x + 46, 2, 0);
    }
    s.rulerX = static_cast<float>(in.next());
    // The count is read before the function body takes the places: 2, 10, 50, 30, 60 puts sprites
    // at (10, 50) and (30, 60).
    putSprites(g, in, in.next(), g.spr.sprSceneryLarge);
    putSprites(g, in, in.next(), g.spr.sprScenerySmall);
    // Zero means no place follows in the record, and craterX and craterY keep their earlier
    // values.
    if (in.next() != 0) {
        const int x = in.next();
        const int y = in.next();
        m.putSprite(x, y, g.spr.sprCrater);
        s.craterX = static_cast<float>(x + 8);
        s.craterY = static_cast<float>(y);
    }
    // Scenery first, so the picture is drawn over it and the fills stop at both.
    m.setPoint(0, 100);
    // The script goes on from the point just set; drawing something between the two could move its
    // start.
    drawPicture(g, s.section);
    const int fills = in.next();
    for (int i = 0; i < fills; ++i) {
        const int x = in.next();
        const int y = in.next();
        const int fill = in.next();
        m.paint(x, y, fill, in.next());
    }
    drawFixedObject(g);
    resetScreenState(g);
    printStatusLine(g);
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto j = slot(s.section, k);
        // An enemy already down stays gone when the section is built again.
        if (s.enemyDown[j] != 1) m.putSprite(s.enemyX[j], s.enemyY[j], g.spr.sprEnemyB);
    }
    drawShip(g);
    // The full rows come back after the last sprite, so the finished screen appears at once.
    m.crtWrite(kRowsRegister, kCrtNormalRows);
    m.systemPort(76);
    return Next::FrameLoop;
}

void drawShip(Game& g) {
    // To remove the ship, call this before shipX, shipY or facingLeft changes, or it will aim at
    // another place or image.
    if (g.s.facingLeft == 1) {
        g.m.putSprite(g.s.shipX + kShipLeftImageDX, g.s.shipY + kShipLeftImageDY,
                      g.spr.sprShipLeft);
    } else {
        g.m.putSprite(g.s.shipX, g.s.shipY, g.spr.sprShipRight);
    }
}

}  // namespace seaward
