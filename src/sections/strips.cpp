/*
 * Draws the west and east strips at the top of the screen, each with the ruler. Both clear the
 * whole screen, so the play area must be built again afterwards. Each sets its own drawn flag and
 * clears the other's, which tells the section build which strip is standing.
 */
#include "sections/sections.h"
#include "startup/level_tables.h"

namespace seaward {

void drawRuler(Game& g) {
    g.m.line(0, 0, 320, 0, 2);
    // Seven ticks, at x 0, 48, 96 and so on to 288.
    for (int x = 0; x <= 320; x += 48) g.m.line(x, 0, x, 2, 2);
}

void drawWestStrip(Game& g) {
    Machine& m = g.m;
    m.crtWrite(kCrtSyncRegister, kCrtNoSync);
    m.clearScreen();
    m.setPoint(0, 20);
    drawPicture(g, 14);
    m.paint(2, 25, 2, 2);
    m.paint(150, 27, 2, 2);
    drawRuler(g);
    ListReader in(westMarkers());
    while (!in.atEnd()) {
        const int x = in.next();
        m.putSprite(x, in.next(), g.spr.sprMarker);
    }
    g.s.westStripDrawn = 1;
    g.s.eastStripDrawn = 0;
    m.crtWrite(kCrtSyncRegister, kCrtNormalSync);
}

void drawEastStrip(Game& g) {
    Machine& m = g.m;
    m.crtWrite(kCrtSyncRegister, kCrtNoSync);
    m.clearScreen();
    m.setPoint(0, 30);
    drawPicture(g, 15);
    g.s.eastStripDrawn = 1;
    g.s.westStripDrawn = 0;
    drawPicture(g, 14);  // goes on from where picture 15 ended
    drawRuler(g);
    m.filledBox(250, 31, 320, 36, 0);
    m.line(319, 30, 319, 21, 2);
    m.paint(240, 27, 1, 1);
    m.paint(310, 25, 2, 2);
    m.paint(100, 20, 3, 3);
    // Black dots in every third column, here 80, 83 and on to 119. They follow the paint in colour
    // 3, which could otherwise cover them.
    for (int x = 80; x <= 120; x += 3) m.setPoint(x, 19, 0);
    for (int x = 75; x <= 150; x += 3) m.setPoint(x, 22, 0);
    for (int x = 87; x <= 96; x += 3) m.setPoint(x, 17, 0);
    m.putSprite(288, 13, g.spr.sprMarker);
    m.putSprite(294, 10, g.spr.sprMarker);
    m.putSprite(300, 7, g.spr.sprMarker);
    m.crtWrite(kCrtSyncRegister, kCrtNormalSync);
}

}  // namespace seaward
