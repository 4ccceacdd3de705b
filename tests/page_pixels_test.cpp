// The autopilot's views of the page against the page's own pixels.
#include "frontend/autopilot/page_pixels.h"

#include <gtest/gtest.h>

#include <random>

namespace seaward {
namespace {

// On a page of every colour at random, with the edges and a blank row among them, a bit
// of the drawn rows is set exactly where the pixel has a colour.
TEST(PagePixels, TheDrawnBitsAreThePixelsWithAColour) {
    Screen screen;
    std::mt19937 random(7);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            screen.setPixel(x, y, y == 100 ? 0 : static_cast<int>(random() % 4));
    const Page& page = screen.page();
    DrawnBits bits{};
    for (int y = 0; y < kScreenHeight; ++y) drawnRow(page, y, bits);
    int drawn = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(pagePixel(page, x, y), screen.pixel(x, y)) << x << "," << y;
            ASSERT_EQ(drawnAt(bits, x, y), screen.pixel(x, y) != 0) << x << "," << y;
            drawn += drawnAt(bits, x, y);
        }
    EXPECT_GT(drawn, kScreenWidth * kScreenHeight / 2);
}

}  // namespace
}  // namespace seaward
