/*
 * Each drawing test scatters one random page over a Screen and a Model, gives both the same
 * sprite, line, box or fill calls, and compares the running pixel counts after each call and the
 * whole page once a series is done. The Model goes through get and set for every pixel, so
 * clipping and counting are decided in one place. The fill test draws its borders on the screen
 * alone and copies page and count into the Model before the first fill. The test of roundCoord
 * stands apart and uses std::lround as its measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "services/machine.h"
#include "services/screen.h"

// The screen draws whole bytes at a time; these tests hold it to a pixel-by-pixel model on
// random pages: the same pixels, and the same pixel count the clock charges.
namespace seaward {
namespace {

struct Model {
    Page page{};
    std::uint64_t work = 0;

    // Four pixels share a byte, the leftmost in the top two bits: x = 5 is in byte 1 of its row,
    // shifted by 4. Outside the screen the answer is -1, which equals no colour.
    int get(int x, int y) const {
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
        return (page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)] >> (6 - 2 * (x % 4))) & 3;
    }
    // A pixel off the screen is neither written nor counted. One on it counts even when it already
    // has colour c, so work measures pixels visited, not pixels changed.
    void set(int x, int y, int c) {
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
        auto& b = page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)];
        const int shift = 6 - 2 * (x % 4);
        b = static_cast<std::uint8_t>((b & ~(3 << shift)) | ((c & 3) << shift));
        ++work;
    }
    // The span fill walked a pixel at a time, seeds in the same order.
    void fill(int x0, int y0, int fill, int border) {
        // The seeds form a stack, so the row below, pushed last, is filled before the row above.
        // Another order could reach the same picture with a different count.
        std::vector<Point> seeds{{x0, y0}};
        while (!seeds.empty()) {
            const Point p = seeds.back();
            seeds.pop_back();
            // A seed may have been overtaken by an earlier span since it was pushed. That stops it
            // only if its pixel now has the border colour; otherwise its span is painted and
            // counted again.
            if (get(p.x, p.y) == border) continue;
            int left = p.x;
            while (left > 0 && get(left - 1, p.y) != border) --left;
            int right = p.x;
            while (right < kScreenWidth - 1 && get(right + 1, p.y) != border) ++right;
            for (int x = left; x <= right; ++x) set(x, p.y, fill);
            for (int y : {p.y - 1, p.y + 1}) {
                if (y < 0 || y >= kScreenHeight) continue;
                bool inRun = false;
                for (int x = left; x <= right; ++x) {
                    const int c = get(x, y);
                    // Only the border ends a span, but a pixel already in the fill colour also
                    // ends a run of seeds. With fill 2 and border 3, a row 0 2 0 between borders
                    // gets two seeds, and both paint all three pixels: work grows by 6. Leaving
                    // filled pixels unseeded is also what lets the fill come to an end.
                    const bool open = c != border && c != fill;
                    if (open && !inRun) seeds.push_back({x, y});
                    inRun = open;
                }
            }
        }
    }
};

class Bytes : public testing::Test {
  protected:
    // The seed is fixed and googletest builds a new fixture for each test, so every test starts
    // the same sequence whichever tests ran before it. Adding or moving a call of any() changes
    // all the cases after it.
    std::mt19937 rng{20270104};
    int any(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // The same random page on both; sparse pages give fills long runs to skip over.
    void scatter(Screen& screen, Model& model, int density) {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const int c = any(0, 99) < density ? any(1, 3) : 0;
                screen.setPixel(x, y, c);
                model.set(x, y, c);
            }
        // Scattering may be charged differently on the two sides, so the counts are levelled here
        // and only later drawing is compared.
        model.work = screen.workPixels;
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void expectSame(const Screen& screen, const Model& model) {
        ASSERT_EQ(screen.workPixels, model.work);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                ASSERT_EQ(screen.pixel(x, y), model.get(x, y)) << x << "," << y;
        // Nothing beyond the shown rows either: padding may pass over them, never change them.
        EXPECT_EQ(screen.page(), model.page);
    }
};

TEST_F(Bytes, SpritesAtEveryStartInAByteAndEveryEdge) {
    Screen screen;
    Model model;
    scatter(screen, model, 50);
    Screen cutter;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) cutter.setPixel(x, y, any(0, 3));
    for (int n = 0; n < 600; ++n) {
        // The first eight rounds are fixed to the edges: even n puts a sprite one pixel wide in
        // each corner in turn, odd n one of full width along the top or the bottom. The later ones
        // start anywhere the whole sprite fits, so none is clipped.
        const int w = n < 8 ? (n % 2 ? kScreenWidth : 1) : any(1, 40);
        const int h = any(1, 16);
        const int cx = any(0, kScreenWidth - w);
        const int cy = any(0, kScreenHeight - h);
        Sprite sprite = cutter.getSprite(cx, cy, cx + w - 1, cy + h - 1);
        // One in four changed by hand after the cut: it must be put as it is now.
        if (n % 4 == 3) sprite.pixels[static_cast<std::size_t>(any(0, w * h - 1))] ^= 2;
        const int x = n < 8 ? (n / 2 % 2 ? 0 : kScreenWidth - w) : any(0, kScreenWidth - w);
        const int y = n < 8 ? (n / 4 ? kScreenHeight - h : 0) : any(0, kScreenHeight - h);
        screen.putSprite(x, y, sprite);
        // Putting is an exclusive or with what is there, and pixels of colour 0 are charged too: a
        // 10 by 4 sprite costs 40.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                model.set(x + i, y + j, model.get(x + i, y + j) ^ sprite.at(i, j));
        ASSERT_EQ(screen.workPixels, model.work) << n;
    }
    expectSame(screen, model);
}

TEST_F(Bytes, BoxesAndRowsAreClippedLikePixels) {
    Screen screen;
    Model model;
    scatter(screen, model, 50);
    for (int n = 0; n < 400; ++n) {
        const int x1 = any(-20, kScreenWidth + 20);
        // Every fifth pair of ends is at most 3 apart, for spans that begin and end in the same
        // byte or in neighbouring ones.
        const int x2 = n % 5 == 0 ? x1 + any(-3, 3) : any(-20, kScreenWidth + 20);
        const int y1 = any(-10, kScreenHeight + 10);
        const int y2 = n % 2 ? y1 : any(-10, kScreenHeight + 10);
        const int c = any(0, 3);
        if (n % 3 == 0) {
            screen.line(x1, y1, x2, y1, c);
            // The ends come in either order and may lie off the screen. A row from x = 3 to -5
            // paints and counts only x = 0 to 3, so 4 pixels.
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) model.set(x, y1, c);
        } else {
            screen.filledBox(x1, y1, x2, y2, c);
            for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
                for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) model.set(x, y, c);
        }
        ASSERT_EQ(screen.workPixels, model.work) << n;
    }
    expectSame(screen, model);
}

TEST_F(Bytes, FillsKeepTheSeedsAndTheirCount) {
    for (const int density : {0, 1, 3, 10, 30}) {
        SCOPED_TRACE(density);
        Screen screen;
        Model model;
        scatter(screen, model, density);
        // Boxes as borders, so fills meet walls of whole bytes and of odd pixels.
        for (int n = 0; n < 12; ++n) {
            const int x = any(0, 300);
            const int y = any(0, 180);
            const int c = any(1, 3);
            screen.filledBox(x, y, x + any(0, 20), y + any(0, 20), c);
            screen.filledBox(x + 2, y + 2, x + 4, y + 4, 0);
        }
        model.page = screen.page();
        model.work = screen.workPixels;
        for (int n = 0; n < 10; ++n) {
            const int x = any(0, kScreenWidth - 1);
            const int y = any(0, kScreenHeight - 1);
            const int fill = any(0, 3);
            // Odd rounds use the border colour as the fill; even ones mostly differ, so spans run
            // across pixels that already have the fill colour.
            const int border = n % 2 ? fill : any(0, 3);
            screen.paint(x, y, fill, border);
            model.fill(x, y, fill, border);
            ASSERT_EQ(screen.workPixels, model.work) << n;
        }
        expectSame(screen, model);
    }
}

// The case 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it gives exactly
// 1.0, so rounding by adding a half and cutting off would answer 1 instead of 0.
TEST(RoundCoord, HalvesAwayFromZeroAsTheLibraryDoes) {
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            319.5,
                            199.49999,
                            -7.25,
                            1e9 - 0.5,
                            -1e9 + 0.5,
                            1e9,
                            -1e9,
                            4e9,
                            -3e9,
                            1e300};
    for (const double v : cases) EXPECT_EQ(roundCoord(v), static_cast<int>(std::lround(v))) << v;
    // Eighths are exact in binary, so real halves are met: 20 / 8.0 is 2.5 and rounds to 3, while
    // its neighbour towards zero must give 2.
    for (int n = -4000; n <= 4000; ++n) {
        const double v = n / 8.0;
        ASSERT_EQ(roundCoord(v), static_cast<int>(std::lround(v))) << v;
        ASSERT_EQ(roundCoord(std::nextafter(v, 0.0)),
                  static_cast<int>(std::lround(std::nextafter(v, 0.0))));
    }
}

}  // namespace
}  // namespace seaward
