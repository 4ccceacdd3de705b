// The check every watched frontend shows the screen through: which rows changed, and when
// the whole picture must be shown again.
#include "frontend/common/shown_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "frontend/common/pacing.h"

namespace seaward {
namespace {

// Turns the row flags into a list of row numbers, so that a failed comparison prints which rows
// were marked.
std::vector<int> marked(const std::vector<bool>& rows) {
    std::vector<int> out;
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (rows[y]) out.push_back(static_cast<int>(y));
    return out;
}

TEST(ShownScreen, MarksExactlyTheRowsThatChangedAtEveryEdgeInEveryColour) {
    Machine m;
    ShownScreen shown;
    std::vector<bool> rows;
    ASSERT_TRUE(shown.take(m, &rows));  // the first look shows everything
    EXPECT_EQ(marked(rows).size(), static_cast<std::size_t>(kScreenHeight));
    EXPECT_FALSE(shown.take(m, &rows));
    EXPECT_TRUE(marked(rows).empty());
    // Rows 0 and 1 lie in different halves of the page, which keeps even and odd rows apart. A
    // byte holds four pixels, so columns 3 and 4 lie on either side of a byte border.
    for (int y : {0, 1, 2, 99, 100, 198, 199}) {
        for (int x : {0, 1, 3, 4, 159, 160, 316, 319}) {
            for (int colour = 1; colour <= 3; ++colour) {
                m.screen().setPixel(x, y, colour);
                ASSERT_TRUE(shown.take(m, &rows)) << x << "," << y << " colour " << colour;
                EXPECT_EQ(marked(rows), std::vector<int>{y}) << x << "," << y;
                EXPECT_EQ(shown.page(), m.screen().page());
                // Clearing the pixel is a change too and must be taken here. Otherwise the next
                // pass, on row 1 say, would find row 0 marked as well.
                m.screen().setPixel(x, y, 0);
                ASSERT_TRUE(shown.take(m));
            }
        }
    }
}

TEST(ShownScreen, ABackgroundOrCrtChangeOrAForgetShowsEveryRowAgain) {
    Machine m;
    ShownScreen shown;
    std::vector<bool> rows;
    shown.take(m, &rows);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"background", [&] { m.setBackground(1); }},
        {"sync", [&] { m.crtWrite(2, 44); }},
        {"rows", [&] { m.crtWrite(6, 16); }},
        {"forget", [&] { shown.forget(); }},
    };
    // The changes add up over the loop, so the values checked after it come from three different
    // passes. The second take in each pass shows that a change is reported once.
    for (const auto& c : changes) {
        c.change();
        ASSERT_TRUE(shown.take(m, &rows)) << c.what;
        EXPECT_EQ(marked(rows).size(), static_cast<std::size_t>(kScreenHeight)) << c.what;
        EXPECT_FALSE(shown.take(m)) << c.what;
    }
    EXPECT_EQ(shown.background(), 1);
    EXPECT_EQ(shown.sync(), 44);
    EXPECT_EQ(shown.rows(), 16);
}

TEST(ShownScreen, ThePagesGapsShowNowhereAndChangeNothing) {
    Machine m;
    ShownScreen shown;
    shown.take(m);
    // Each half of the page has 8192 bytes and shows 8000 of them, 100 rows of 80. These are the
    // first and last bytes of the two unused ends.
    for (std::size_t gap : {8000u, 8191u, 16192u, 16383u}) {
        m.screen().page()[gap] = 0xff;
        EXPECT_FALSE(shown.take(m)) << gap;
    }
}

TEST(Pacing, SixtyPresentsASecondOfVirtualTimeAtEveryPace) {
    const struct {
        double speed;
        std::uint64_t micros;
    } paces[] = {{1.0, 16667}, {0.1, 1667}, {20.0, 333333}, {3.0, 50000}};
    // The interval is a sixtieth of a second times the speed, rounded to the nearest microsecond:
    // at speed 0.1 it is 1666.67, which gives 1667.
    for (const auto& p : paces) EXPECT_EQ(presentIntervalMicros(p.speed), p.micros) << p.speed;
}

}  // namespace
}  // namespace seaward
