// The ruler's mark under the section blinks: each pass of the sea, and each step of the
// dive, paints rows 1 and 2 of its 47 columns in the other colour.
#include <gtest/gtest.h>

#include "sea_harness.h"

namespace seaward::sea {
namespace {

constexpr int kRulerX = 97;

// The colour of the mark, or -1 when its cells are not all one colour.
int markColour(const Screen& screen) {
    const int c = screen.pixel(kRulerX, 1);
    for (int y = 1; y <= 2; ++y)
        for (int x = kRulerX; x <= kRulerX + 46; ++x)
            if (screen.pixel(x, y) != c) return -1;
    return c;
}

TEST(RulerBlink, EachPassPaintsTheMarkInTheOtherColourAndNothingBeside) {
    SeaRig rig("", 7);
    rig.sinkEveryEnemy();
    rig.g.s.shipSpeed = 0;
    rig.g.s.rulerX = kRulerX;
    // A pattern around the mark shows anything painted beyond it.
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x < kScreenWidth; ++x) rig.m.screen().setPixel(x, y, 2);
    rig.newScreen();
    std::vector<int> colours;
    std::vector<int> blinks;
    int besideChanged = 0;
    rig.host.onKeyRead = [&](Machine& m, std::uint64_t) {
        colours.push_back(markColour(m.screen()));
        blinks.push_back(rig.g.s.rulerBlink);
        for (int x = 0; x < kScreenWidth; ++x) {
            besideChanged += m.screen().pixel(x, 0) != 2;
            besideChanged += m.screen().pixel(x, 3) != 2;
            if (x < kRulerX || x > kRulerX + 46)
                besideChanged += (m.screen().pixel(x, 1) != 2) + (m.screen().pixel(x, 2) != 2);
        }
    };
    rig.play();
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(blinks, (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(besideChanged, 0);
}

}  // namespace
}  // namespace seaward::sea
