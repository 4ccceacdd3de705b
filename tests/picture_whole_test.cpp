// The picture a frontend shows, pixel by pixel over the whole screen: every cell in each of
// the four colours, under every background and every CRT state the game sets, and the
// overlays' boxes and letters at every edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "frontend/common/overlay.h"
#include "frontend/common/picture.h"
#include "services/font_data.h"
#include "services/machine.h"

namespace seaward {
namespace {

// Colours are compared channel by channel, so the tests need no operator== of Rgb.
bool same(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The casts to int make each channel print as a number; a byte-wide channel would reach the stream
// as a character.
std::string rgb(Rgb c) {
    std::ostringstream s;
    s << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    return s.str();
}

// Pixels lie row after row, so (5, 2) is at index 2 * kScreenWidth + 5. Nothing is checked here: x
// and y must be on the screen and the picture full-sized.
Rgb at(const Picture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// Empty when the pictures agree everywhere; else the first pixel that differs and how many.
std::string difference(const Picture& got, const std::vector<Rgb>& want) {
    // This must come before the loops, which index both pictures by the same positions.
    if (got.pixels.size() != want.size()) return "the picture has the wrong size";
    int count = 0;
    std::string first;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const Rgb w = want[static_cast<std::size_t>(y * kScreenWidth + x)];
            if (same(at(got, x, y), w)) continue;
            // Only the first difference is put into words, later ones are just counted. The scan
            // goes row by row, so the first is the leftmost one of the topmost differing row.
            if (count++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + " " +
                        rgb(at(got, x, y)) + " instead of " + rgb(w);
        }
    }
    return count ? first + " (" + std::to_string(count) + " pixels)" : "";
}

// The colour of page pixel (x, y): two bits of its byte, the leftmost pixel the highest.
int pageColour(const Page& page, int x, int y) {
    // A byte holds four pixels. The row's start is asked of pageRowOffset, so nothing here relies
    // on the rows following one another in the page.
    const std::uint8_t byte = page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)];
    // For x = 5 the byte is number 1 of the row and the shift is 6 - 2 * 1 = 4. If that byte is
    // 0x1b, bits 00 01 10 11, the pixel has colour 1.
    return (byte >> (6 - 2 * (x % 4))) & 3;
}

// Pages whose cells take every colour at every pixel of a byte, and differ row to row.
std::vector<Page> testPages() {
    std::vector<Page> pages;
    for (int seed : {1, 7, 93}) {
        // The page starts zeroed, so any byte that no row covers has a known value.
        Page p{};
        // With seed 7, row 2 and byte 3 the sum is 21 + 62 + 42 = 125, which is 01 11 11 01:
        // pixels 12 to 15 of that row take the colours 1, 3, 3, 1.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int b = 0; b < kScreenWidth / 4; ++b)
                p[static_cast<std::size_t>(pageRowOffset(y) + b)] =
                    static_cast<std::uint8_t>((b * seed + y * 31 + seed * y * b) & 255);
        pages.push_back(p);
    }
    // Every pixel has colour 3 here, so a row or column wrongly left out shows against every
    // background but 15, which is white itself.
    Page white{};
    for (int y = 0; y < kScreenHeight; ++y)
        std::fill_n(white.begin() + pageRowOffset(y), kScreenWidth / 4, std::uint8_t{0xff});
    pages.push_back(white);
    return pages;
}

// The expected picture is worked out from the page bytes, apart from renderPicture, for 16
// backgrounds, 9 CRT states and 4 pages.
TEST(Picture, EveryPixelOfTheScreenUnderEveryBackgroundAndCrtState) {
    const Rgb cyan{85, 255, 255}, magenta{255, 85, 255}, white{255, 255, 255};
    // One step of sync moves the picture 8 pixels: 44 to the right, 46 to the left, with 45 in
    // place. Each CRT row is two pixel rows, so 16 show 32 and 99 show 198; 127 still show no more
    // than the 200 there are.
    const struct Crt {
        int sync, rows;
        int shiftRight;  // pixels the picture moves right
        int shownRows;   // pixel rows from the top that show the page
    } states[] = {
        {45, 100, 0, 200}, {44, 100, 8, 200}, {46, 100, -8, 200},
        {45, 16, 0, 32},   {44, 16, 8, 32},   {45, 99, 0, 198},
        {45, 1, 0, 2},     {45, 0, 0, 0},     {45, 127, 0, 200},
    };
    const auto pages = testPages();
    for (int background = 0; background < 16; ++background) {
        const Rgb bg = backgroundPalette()[static_cast<std::size_t>(background)];
        const Rgb colours[4] = {bg, cyan, magenta, white};
        for (const Crt& c : states) {
            for (std::size_t n = 0; n < pages.size(); ++n) {
                // Everything starts as background; columns uncovered by a shift and rows below the
                // shown ones keep it.
                std::vector<Rgb> want(kScreenWidth * kScreenHeight, bg);
                for (int y = 0; y < c.shownRows; ++y) {
                    for (int x = 0; x < kScreenWidth; ++x) {
                        // With a shift of 8, columns 0 to 7 have no page pixel and column 8 shows
                        // pixel 0. With -8, column 0 shows pixel 8 and the last eight columns stay
                        // background.
                        const int from = x - c.shiftRight;
                        if (from < 0 || from >= kScreenWidth) continue;
                        want[static_cast<std::size_t>(y * kScreenWidth + x)] =
                            colours[pageColour(pages[n], from, y)];
                    }
                }
                const std::string diff =
                    difference(renderPicture(pages[n], background, c.sync, c.rows), want);
                // The assertion ends the test at the first wrong picture, and the message names
                // the one combination that gave it.
                ASSERT_EQ(diff, "") << "background " << background << ", sync " << c.sync
                                    << ", rows " << c.rows << ", page " << n;
            }
        }
        // No horizontal sync: nothing at all, not even the background.
        const std::vector<Rgb> black(kScreenWidth * kScreenHeight, Rgb{0, 0, 0});
        // Background 0 is black anyway, so it takes the other fifteen to tell a dark screen from
        // an empty one.
        ASSERT_EQ(difference(renderPicture(pages[0], background, 0, 100), black), "")
            << "background " << background;
    }
}

// The test above takes the background from backgroundPalette() on both sides, so a wrong entry
// would pass there; here the values are written out.
TEST(Picture, ThePaletteIsThePcsSixteenColours) {
    const Rgb want[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                          {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                          {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                          {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(same(backgroundPalette()[static_cast<std::size_t>(i)], want[i])) << i;
}

TEST(Picture, RenderingRowsAgainChangesOnlyTheRowsMarked) {
    const auto pages = testPages();
    Picture p = renderPicture(pages[0], 1, 45, 100);
    std::vector<bool> rows(kScreenHeight, false);
    // The marked rows are both ends of the screen and a pair in the middle. Their unmarked
    // neighbours 2, 98, 101 and 197 would show a row too many being drawn.
    for (int y : {0, 1, 99, 100, 198, 199}) rows[static_cast<std::size_t>(y)] = true;
    renderPictureRows(pages[1], 1, 45, 100, rows, p);
    // Two whole renderings serve as reference: a marked row must match the new page, any other row
    // the old one.
    const Picture old = renderPicture(pages[0], 1, 45, 100);
    const Picture now = renderPicture(pages[1], 1, 45, 100);
    for (int y = 0; y < kScreenHeight; ++y) {
        const Picture& from = rows[static_cast<std::size_t>(y)] ? now : old;
        for (int x = 0; x < kScreenWidth; ++x)
            ASSERT_TRUE(same(at(p, x, y), at(from, x, y))) << x << "," << y;
    }
}

// What a label or notice must look like: a one-pixel frame, a black inside, and the text's
// glyphs at their place, scale x scale, nothing else of the picture touched.
std::vector<Rgb> expectedBox(const Picture& under, int x, int y, int w, int h, Rgb frame, int textX,
                             int textY, const std::string& text, Rgb ink, int scale) {
    std::vector<Rgb> want = under.pixels;
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            // A pixel off the screen is dropped. Without this, a negative px would land at the end
            // of the row above.
            if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
            // The last column is x + w - 1 and the last row y + h - 1. With w and h of 0 the loops
            // never run and only the text is drawn.
            const bool edge = px == x || py == y || px == x + w - 1 || py == y + h - 1;
            want[static_cast<std::size_t>(py * kScreenWidth + px)] = edge ? frame : kOverlayBlack;
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The glyph table starts at the character kFontFirst, so the text must not hold a lower
        // one.
        const auto& glyph = kFontGlyphs[static_cast<std::size_t>(text[i] - kFontFirst)];
        for (int row = 0; row < 8 * scale; ++row) {
            for (int col = 0; col < 8 * scale; ++col) {
                // The highest bit is the leftmost pixel. At scale 2, columns 0 and 1 both test
                // 0x80, columns 2 and 3 test 0x40. A clear bit leaves what is already there.
                if (!(glyph[static_cast<std::size_t>(row / scale)] & (0x80 >> (col / scale))))
                    continue;
                // Letters stand 8 * scale apart: at scale 2 the third one starts 32 pixels right
                // of textX.
                const int px = textX + static_cast<int>(i) * 8 * scale + col, py = textY + row;
                if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
                want[static_cast<std::size_t>(py * kScreenWidth + px)] = ink;
            }
        }
    }
    return want;
}

TEST(Overlay, EachLabelAndNoticeIsItsBoxAndLettersAndNothingElse) {
    // The texts are centred: PAUSED at scale 2 is 96 wide, and 112 + 96 + 112 = 320; 38 letters at
    // scale 1 are 304 wide, which leaves 8 on each side.
    const struct Case {
        const char* name;
        void (*draw)(Picture&);
        std::string text;
        int scale, textX, textY, pad;
        Rgb frame, ink;
    } cases[] = {
        {"paused", [](Picture& p) { drawPaused(p); }, "PAUSED", 2, 112, 92, 6, kOverlayWhite,
         kOverlayWhite},
        {"demo", drawDemo, "DEMO", 2, 128, 168, 6, kOverlayWhite, kOverlayMagenta},
        {"replay", drawReplay, "REPLAY", 2, 112, 168, 6, kOverlayWhite, kOverlayCyan},
        {"notice", [](Picture& p) { drawNotice(p, "Volume 40"); }, "Volume 40", 1, 124, 36, 3,
         kOverlayCyan, kOverlayWhite},
        {"a notice cut to 38 letters", [](Picture& p) { drawNotice(p, std::string(45, 'W')); },
         std::string(38, 'W'), 1, 8, 36, 3, kOverlayCyan, kOverlayWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On white a missing white frame could not be seen, and on black a missing black inside
        // could not; the blue shows both.
        for (const Rgb under : {Rgb{0, 0, 170}, kOverlayWhite, kOverlayBlack}) {
            Picture p;
            p.pixels.assign(kScreenWidth * kScreenHeight, under);
            const Picture before = p;
            c.draw(p);
            // For PAUSED this gives 6 * 8 * 2 + 12 = 108 by 28, with the corner at (106, 86).
            const int w = static_cast<int>(c.text.size()) * 8 * c.scale + 2 * c.pad;
            const int h = 8 * c.scale + 2 * c.pad;
            EXPECT_EQ(difference(p, expectedBox(before, c.textX - c.pad, c.textY - c.pad, w, h,
                                                c.frame, c.textX, c.textY, c.text, c.ink, c.scale)),
                      "");
        }
    }
}

// The notice of how to go on sits below the word, drawn after it.
TEST(Overlay, APauseThatSaysHowToGoOnIsItsWordAndANoticeBelow) {
    const std::string text = "P or Esc: go on";
    const int noticeX = (kScreenWidth - static_cast<int>(text.size()) * 8) / 2;
    for (const Rgb under : {Rgb{0, 0, 170}, kOverlayWhite, kOverlayBlack}) {
        Picture p;
        p.pixels.assign(kScreenWidth * kScreenHeight, under);
        // The word's box covers rows 86 to 113 and the notice's box starts at row 113. They share
        // that row, so the expected pictures must be stacked in the order of drawing, the cyan
        // frame over the white one.
        Picture word = p;
        word.pixels =
            expectedBox(p, 106, 86, 108, 28, kOverlayWhite, 112, 92, "PAUSED", kOverlayWhite, 2);
        drawPaused(p, text);
        EXPECT_EQ(difference(p, expectedBox(word, noticeX - 3, 113, 8 * 15 + 6, 14, kOverlayCyan,
                                            noticeX, 116, text, kOverlayWhite, 1)),
                  "");
    }
}

TEST(Overlay, TextAndBoxesAtEveryEdgeAreCutNotWrapped) {
    // Some places cut the text at an edge, (312, 192) fits one letter exactly into the corner,
    // (-8, 100) leaves only the second letter on the screen, and (320, 100), (100, 200) and (100,
    // -8) lie wholly outside.
    const struct Case {
        int x, y, scale;
    } cases[] = {{-5, -3, 1},   {-12, 190, 2}, {310, -7, 3},  {315, 195, 1}, {0, 0, 1},
                 {312, 192, 1}, {-8, 100, 1},  {320, 100, 1}, {100, 200, 1}, {100, -8, 1}};
    for (const Case& c : cases) {
        Picture p;
        p.pixels.assign(kScreenWidth * kScreenHeight, kOverlayBlack);
        const Picture before = p;
        drawText(p, c.x, c.y, "W#", kOverlayMagenta, c.scale);
        // A box of no size makes expectedBox draw the letters alone.
        EXPECT_EQ(difference(p, expectedBox(before, 0, 0, 0, 0, kOverlayWhite, c.x, c.y, "W#",
                                            kOverlayMagenta, c.scale)),
                  "")
            << c.x << "," << c.y << " scale " << c.scale;
        Picture box = before;
        // The inside is cyan here, so expectedBox, which fills with black, cannot give the
        // expected picture.
        drawBox(box, c.x, c.y, 20, 12, kOverlayCyan, kOverlayWhite);
        std::vector<Rgb> want = before.pixels;
        for (int py = c.y; py < c.y + 12; ++py)
            for (int px = c.x; px < c.x + 20; ++px) {
                if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
                const bool edge = px == c.x || py == c.y || px == c.x + 19 || py == c.y + 11;
                want[static_cast<std::size_t>(py * kScreenWidth + px)] =
                    edge ? kOverlayWhite : kOverlayCyan;
            }
        EXPECT_EQ(difference(box, want), "") << "box at " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace seaward
