/*
 * Tries the drawing calls of Screen at and beyond the edges of its 320 by 200 pixels. Calls that
 * cannot be carried out, such as a sprite that does not fit or a colour outside a byte, must throw
 * RunEnded, which expectIllegal checks. Lines, boxes, circles and fills are instead clipped or do
 * nothing. The workPixels counter shows how much really landed on the screen, and it adds up over
 * the calls made on one Screen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "services/run_end.h"
#include "services/screen.h"

namespace seaward {
namespace {

// Another kind of exception is not caught here and fails the test by itself. FAIL leaves this
// helper but not the test that called it.
void expectIllegal(auto&& call) {
    try {
        call();
        FAIL() << "no error";
    } catch (const RunEnded& e) {
        EXPECT_STREQ(e.what(), kIllegalFunctionCall);
    }
}

// A 33x14 sprite, the size of the largest the game cuts.
Sprite wideSprite() {
    Screen s;
    // Both corners belong to the box, so 0 to 32 is 33 columns and 0 to 13 is 14 rows.
    s.filledBox(0, 0, 32, 13, 2);
    return s.getSprite(0, 0, 32, 13);
}

struct Placement {
    int x;
    int y;
    bool fits;
};

class PutSpriteAt : public testing::TestWithParam<Placement> {};

TEST_P(PutSpriteAt, FitsWhollyOrEndsTheRun) {
    Screen screen;
    const Sprite sprite = wideSprite();
    const auto [x, y, fits] = GetParam();
    if (fits) {
        screen.putSprite(x, y, sprite);
        EXPECT_EQ(screen.pixel(x, y), 2);
        EXPECT_EQ(screen.pixel(x + 32, y + 13), 2);
        EXPECT_EQ(screen.lastPoint, (Point{x, y}));
    } else {
        // The page is copied first to show that a refused sprite leaves no part of itself behind.
        const Page before = screen.page();
        expectIllegal([&] { screen.putSprite(x, y, sprite); });
        EXPECT_EQ(screen.page(), before);
    }
}

// The last place that fits is 320 - 33 = 287 across and 200 - 14 = 186 down; one more in either
// direction is refused.
INSTANTIATE_TEST_SUITE_P(Edges, PutSpriteAt,
                         testing::Values(Placement{0, 0, true}, Placement{287, 186, true},
                                         Placement{-1, 50, false}, Placement{50, -1, false},
                                         Placement{288, 50, false}, Placement{50, 187, false},
                                         Placement{-40, -20, false}, Placement{1000, 1000, false}));

TEST(GetSprite, OffTheScreenEndsTheRunAndCornerOrderDoesNotMatter) {
    Screen screen;
    screen.setPoint(5, 6, 1);
    const Sprite a = screen.getSprite(3, 4, 7, 8);
    const Sprite b = screen.getSprite(7, 8, 3, 4);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.width, 5);
    // The point at (5, 6) lies 2 right and 2 below the corner (3, 4).
    EXPECT_EQ(a.at(2, 2), 1);
    expectIllegal([&] { screen.getSprite(-1, 0, 5, 5); });
    expectIllegal([&] { screen.getSprite(315, 195, 320, 199); });
    expectIllegal([&] { screen.getSprite(0, 195, 5, 200); });
}

TEST(PutSprite, AMalformedSpriteEndsTheRunInsteadOfReadingPastIt) {
    Screen screen;
    Sprite bad;
    bad.width = 4;
    bad.height = 4;
    // Three pixels are stored where 4 by 4 needs 16. The sprite would fit on the screen, so the
    // refusal must come from its size.
    bad.pixels.assign(3, 1);
    expectIllegal([&] { screen.putSprite(10, 10, bad); });
    expectIllegal([&] { screen.putSprite(10, 10, Sprite{}); });
}

TEST(Circle, RadiusZeroIsOnePixelAndANegativeRadiusEndsTheRun) {
    Screen screen;
    screen.circle(50, 60, 0, 2);
    EXPECT_EQ(screen.pixel(50, 60), 2);
    EXPECT_EQ(screen.workPixels, 1u);
    expectIllegal([&] { screen.circle(50, 60, -1, 2); });
}

TEST(Circle, AHugeRadiusDrawsNothingOnScreenAndEnds) {
    Screen screen;
    screen.circle(160, 100, 30000, 1);
    // No part of so wide an outline crosses the screen, yet the last point still moves to the
    // centre.
    EXPECT_EQ(screen.workPixels, 0u);
    EXPECT_EQ(screen.lastPoint, (Point{160, 100}));
}

TEST(Circle, CentresAtTheEndsOfTheIntRangeDrawNothing) {
    Screen screen;
    // Adding or subtracting the radius from such a centre would overflow an int, so these calls
    // check that the circle copes with the range.
    for (const int c : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        screen.circle(c, 100, 32767, 1);
        screen.circle(160, c, 32767, 1);
    }
    EXPECT_EQ(screen.workPixels, 0u);
}

TEST(PointColour, OffTheScreenIsMinusOne) {
    Screen screen;
    screen.setPoint(319, 199, 2);
    EXPECT_EQ(screen.pointColour(319, 199), 2);
    for (const auto& [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}})
        EXPECT_EQ(screen.pointColour(x, y), -1);
}

TEST(Colours, OutsideAByteEndTheRun) {
    Screen screen;
    expectIllegal([&] { screen.setPoint(1, 1, 256); });
    expectIllegal([&] { screen.line(1, 1, 5, 5, -1); });
    expectIllegal([&] { screen.paint(1, 1, 300); });
}

TEST(WorkPixels, CountsOnlyWhatLandsOnTheScreen) {
    Screen screen;
    screen.line(-100, 10, 9, 10, 1);  // its visible part is x 0 to 9
    EXPECT_EQ(screen.workPixels, 10u);
    screen.filledBox(310, 190, 400, 400, 1);
    // The visible part is x 310 to 319 and y 190 to 199, which adds 10 * 10 to the 10 of the line.
    EXPECT_EQ(screen.workPixels, 10u + 100u);
}

TEST(Paint, StartingOffTheScreenDoesNothing) {
    Screen screen;
    screen.paint(-1, 50, 2);
    screen.paint(160, 200, 2);
    EXPECT_EQ(screen.workPixels, 0u);
}

TEST(Paint, FillsTheWholeScreenWithoutBorder) {
    Screen screen;
    screen.paint(10, 10, 1);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(screen.pixel(x, y), 1);
}

}  // namespace
}  // namespace seaward
