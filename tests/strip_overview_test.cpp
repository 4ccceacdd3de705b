#include <gtest/gtest.h>

#include "sections/sections.h"
#include "startup/level_tables.h"
#include "startup/start_up.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// The screen of the first section of a half, built straight after start-up.
struct FirstScreen {
    explicit FirstScreen(int section) {
        startUp(fx.g);
        fx.g.s.section = section;
        buildSectionScreen(fx.g);
    }
    const Screen& screen() const { return fx.m.screen(); }
    fixture::FixtureDir dir;
    fixture::FixtureGame fx{dir.path()};
};

void expectRuler(const Screen& screen) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(screen.pixel(x, 0), 2) << x;
    for (int x = 0; x <= 288; x += 48) {
        EXPECT_EQ(screen.pixel(x, 1), 2) << x;
        EXPECT_EQ(screen.pixel(x, 2), 2) << x;
        EXPECT_EQ(screen.pixel(x + 24, 1), 0) << x;
    }
}

// The fixture marker is a pole of colour 3 with a flag of colour 2 at its top.
void expectMarker(const Screen& screen, int x, int y) {
    EXPECT_EQ(screen.pixel(x, y + 6), 3) << x << "," << y;
    EXPECT_EQ(screen.pixel(x + 3, y + 1), 2) << x << "," << y;
}

TEST(WestStrip, DrawsPicture14FromItsPointTheFillsTheRulerAndTheMarkers) {
    FirstScreen west(1);
    const Screen& s = west.screen();
    EXPECT_EQ(west.fx.g.s.westStripDrawn, 1);
    EXPECT_EQ(west.fx.g.s.eastStripDrawn, 0);
    expectRuler(s);
    EXPECT_EQ(s.pixel(2, 20), 2);  // picture 14's first stroke, from (0,20)
    EXPECT_EQ(s.pixel(2, 25), 2);  // fill inside its box
    EXPECT_EQ(s.pixel(150, 27), 2);
    ListReader markers(westMarkers());
    while (!markers.atEnd()) {
        const int x = markers.next();
        expectMarker(s, x, markers.next());
    }
}

TEST(EastStrip, DrawsPicture14OnFromWherePicture15Ended) {
    FirstScreen east(13);
    const Screen& s = east.screen();
    EXPECT_EQ(east.fx.g.s.eastStripDrawn, 1);
    EXPECT_EQ(east.fx.g.s.westStripDrawn, 0);
    expectRuler(s);
    EXPECT_EQ(s.pixel(202, 10), 2);  // picture 14's first stroke, from (200,10)
    EXPECT_EQ(s.pixel(2, 20), 0);
    EXPECT_EQ(s.pixel(240, 27), 1);  // the three fills
    EXPECT_EQ(s.pixel(310, 25), 2);
    EXPECT_EQ(s.pixel(99, 20), 3);
    EXPECT_EQ(s.pixel(319, 25), 2);  // the right edge line
    // Points of colour 0 punched into the fill on rows 19 and 22.
    EXPECT_EQ(s.pixel(98, 19), 0);
    EXPECT_EQ(s.pixel(99, 19), 3);
    EXPECT_EQ(s.pixel(99, 22), 0);
    expectMarker(s, 288, 13);
    expectMarker(s, 294, 10);
    expectMarker(s, 300, 7);
}

TEST(Strips, ClearTheWholeScreenAndTheBuilderPrintsTheStatusLineAgain) {
    FirstScreen sea(13);
    Screen& screen = sea.fx.m.screen();
    screen.setPixel(5, 150, 3);   // play area
    screen.setPixel(260, 12, 3);  // strip, away from anything the east strip draws
    sea.fx.g.s.section = 7;
    buildSectionScreen(sea.fx.g);
    EXPECT_EQ(screen.pixel(5, 150), 0);
    EXPECT_EQ(screen.pixel(260, 12), 0);
    EXPECT_EQ(Text::readCell(screen, 25, 2), 'S');
    EXPECT_EQ(Text::readCell(screen, 25, 30), 'S');
}

TEST(Strips, AMoveInsideAHalfLeavesTheStripAsItWas) {
    FirstScreen sea(8);
    Screen& screen = sea.fx.m.screen();
    screen.setPixel(260, 12, 3);
    for (const int section : {9, 10, 11, 12, 13, 8}) {
        sea.fx.g.s.section = section;
        buildSectionScreen(sea.fx.g);
        EXPECT_EQ(screen.pixel(260, 12), 3) << section;
    }
}

}  // namespace
}  // namespace seaward
