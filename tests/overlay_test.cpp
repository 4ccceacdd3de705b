/*
 * Draws the start card and the labels over a plain picture and judges them by pixels alone.
 * changed compares the result with an untouched copy to find the box that was drawn, and readText
 * turns cells back into letters by matching them against the font. Both need a background that
 * differs from the colours looked for, or a drawn pixel would go unseen. With
 * SEAWARD_OVERLAY_PNG_DIR set, the start card and the labels are also written there as PNG files.
 */
#include "frontend/common/overlay.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/common/png_file.h"
#include "services/font_data.h"

namespace seaward {

// Where gtest's comparisons find it, in the type's namespace.
bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

namespace {

Picture plain(Rgb colour) {
    Picture p;
    p.pixels.assign(kScreenWidth * kScreenHeight, colour);
    return p;
}

Rgb at(const Picture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// The smallest box holding every pixel that differs between the pictures; empty: -1s.
struct Bounds {
    // Starts inside out, so the first pixel that differs sets all four sides through min and max.
    // The sides are inclusive.
    int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
};
Bounds changed(const Picture& before, const Picture& after) {
    Bounds b;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (at(before, x, y) == at(after, x, y)) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    }
    return b;
}

// The text found at (x, y) in the font, scale x scale, in colour; '?' where no glyph fits.
std::string readText(const Picture& p, int x, int y, int length, Rgb colour, int scale = 1) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        char found = '?';
        for (int g = 0; g < kFontCount && found == '?'; ++g) {
            bool all = true;
            for (int row = 0; row < 8 && all; ++row) {
                for (int col = 0; col < 8 && all; ++col) {
                    // The top bit is the leftmost column: 0x80 >> 7 tests 0x01 for column 7.
                    // Stored as a bool, since a masked 0x40 would not equal the true of the colour
                    // test.
                    const bool ink =
                        kFontGlyphs[static_cast<std::size_t>(g)][static_cast<std::size_t>(row)] &
                        (0x80 >> col);
                    // Looks only at the top-left pixel of each scale x scale block: at scale 2,
                    // column 3 of the second letter is x + 22.
                    const Rgb c = at(p, x + (i * 8 + col) * scale, y + row * scale);
                    // Blank columns must match too, so a glyph whose ink is only part of the drawn
                    // letter does not pass, and a letter in another colour reads as blank.
                    all = ink == (c == colour);
                }
            }
            if (all) found = static_cast<char>(kFontFirst + g);
        }
        out += found;
    }
    return out;
}

TEST(Overlay, StartCardListsTheKeysInTheFontInsideItsBox) {
    const Picture before = plain(Rgb{0, 0, 170});
    Picture card = before;
    drawStartCard(card, gameKeys(true), {{"F12", "screenshot"}, {"Pause", "pause"}});
    if (const char* dir = std::getenv("SEAWARD_OVERLAY_PNG_DIR")) {
        writePng(std::string(dir) + "/start-card.png", card);
    }
    const Bounds b = changed(before, card);
    // 38 cells wide, centred; title 2 rows, gap, 7 keys, note, gap, 2 keys, gap, prompt, frame.
    EXPECT_EQ(b.x0, 8);
    EXPECT_EQ(b.x1, 311);
    // 18 rows of 8 make 144, so the card runs from row 28 to row 171.
    const int h = (2 + 1 + 7 + 2 + 2 + 1 + 1 + 2) * 8;
    EXPECT_EQ(b.y0, (200 - h) / 2);
    EXPECT_EQ(b.y1, (200 - h) / 2 + h - 1);
    EXPECT_EQ(at(card, 8, b.y0), kOverlayCyan);  // the frame
    const int top = b.y0 + 8;
    EXPECT_EQ(readText(card, 104, top, 7, kOverlayMagenta, 2), "SEAWARD");
    // Rows from here down: 0 to 6 the game's keys, 7 the note, 8 empty, 9 and 10 the two extra
    // keys, 11 empty, 12 the prompt.
    EXPECT_EQ(readText(card, 16, top + 24, 3, kOverlayCyan), "4 6");
    EXPECT_EQ(readText(card, 16 + 88, top + 24, 17, kOverlayWhite), "sail left / right");
    EXPECT_EQ(readText(card, 16, top + 24 + 2 * 8, 6, kOverlayCyan), "arrows");
    EXPECT_EQ(readText(card, 16, top + 24 + 4 * 8, 1, kOverlayCyan), "S");
    EXPECT_EQ(readText(card, 16, top + 24 + 7 * 8, 32, kOverlayMagenta),
              "Shift or Caps Lock makes S and Q");
    EXPECT_EQ(readText(card, 16, top + 24 + 9 * 8, 3, kOverlayCyan), "F12");
    EXPECT_EQ(readText(card, 16 + 88, top + 24 + 10 * 8, 5, kOverlayWhite), "pause");
    EXPECT_EQ(readText(card, 108, top + 24 + 12 * 8, 13, kOverlayMagenta), "press any key");
}

// Keys bound to long names: the action moves along its row rather than under the key, and a
// name with no room left is cut short of its action.
TEST(Overlay, ALongKeyNamePushesItsActionAlongItsRowAndIsCutWhereNoRoomIsLeft) {
    struct Case {
        std::string key, action;
        std::string keyShown;
        // The column is 11 or one past the name, whichever is more, but no more than 36 less the
        // action's length. The 29 characters of the volume keys would ask for 30; 36 - 16 gives
        // 20, so the name keeps 19 cells and one stays blank.
        int actionColumn;  // in cells from the key's
    } cases[] = {
        {"joystick", "steer", "joystick", 11},
        {"PageDown PageUp", "sail left / right", "PageDown PageUp", 16},
        {"ContextMenu", "stop / restart the ship", "ContextMenu", 12},
        {"AudioVolumeDown AudioVolumeUp", "volume down / up", "AudioVolumeDown Aud", 20},
        {"MediaTrackPrevious", "stop / restart the ship", "MediaTrackPr", 13},
    };
    for (const Case& c : cases) {
        Picture card = plain(Rgb{0, 0, 170});
        drawStartCard(card, StartCard{{{c.key, c.action}}, {}});
        // Title, gap, the one key: its row under the title.
        const int top = (200 - (2 + 1 + 1 + 1 + 1 + 1 + 1 + 2) * 8) / 2 + 8 + 24;
        SCOPED_TRACE(c.key);
        EXPECT_EQ(readText(card, 16, top, static_cast<int>(c.keyShown.size()) + 1, kOverlayCyan),
                  c.keyShown + " ");
        EXPECT_EQ(readText(card, 16 + c.actionColumn * 8, top, static_cast<int>(c.action.size()),
                           kOverlayWhite),
                  c.action);
        // Inside the frame.
        EXPECT_LE(16 + (c.actionColumn + static_cast<int>(c.action.size())) * 8, 8 + 304 - 8);
    }
}

TEST(Overlay, ArrowKeysAreListedOnlyWhenTheySteer) {
    const auto names = [](const std::vector<CardKey>& keys) {
        std::string s;
        for (const auto& k : keys) s += k.key + ";";
        return s;
    };
    EXPECT_EQ(names(gameKeys(true)), "4 6;8 2;arrows;space;S;Q;joystick;");
    EXPECT_EQ(names(gameKeys(false)), "4 6;8 2;space;S;Q;joystick;");
    // The bound names come in another order than the rows: J, the sixth, takes the row of space,
    // and Z, the fifth, that of S.
    EXPECT_EQ(names(gameKeys(false, {"A", "6", "W", "2", "Z", "J", "Q"})),
              "A 6;W 2;J;Z;Q;joystick;");
    EXPECT_EQ(capitalsNote({}), "Shift or Caps Lock makes S and Q");
    // Z has replaced S, so only Q is left to name; with Q gone as well the note is empty.
    EXPECT_EQ(capitalsNote({"4", "6", "8", "2", "Z", "Space", "Q"}), "Shift or Caps Lock makes Q");
    EXPECT_EQ(capitalsNote({"4", "6", "8", "2", "Z", "Space", "K"}), "");
}

TEST(Overlay, LabelsShowTheirWordInLargeLetters) {
    struct Case {
        void (*draw)(Picture&);
        const char* word;
        Rgb colour;
        int x, y;  // the word's top-left corner
    } cases[] = {
        {[](Picture& p) { drawPaused(p); }, "PAUSED", kOverlayWhite, 160 - 48, 92},
        {drawDemo, "DEMO", kOverlayMagenta, 160 - 32, 168},
        {drawReplay, "REPLAY", kOverlayCyan, 160 - 48, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Picture before = plain(Rgb{170, 0, 0});
        Picture p = before;
        c.draw(p);
        if (const char* dir = std::getenv("SEAWARD_OVERLAY_PNG_DIR")) {
            writePng(std::string(dir) + "/" + c.word + ".png", p);
        }
        const int n = static_cast<int>(std::string(c.word).size());
        EXPECT_EQ(readText(p, c.x, c.y, n, c.colour, 2), c.word);
        // A framed box six pixels around the word, nothing else touched.
        const Bounds b = changed(before, p);
        // PAUSED is 96 wide from 112, so its box covers columns 106 to 213, both included.
        EXPECT_EQ(b.x0, c.x - 6);
        EXPECT_EQ(b.x1, c.x + n * 16 + 5);
        EXPECT_EQ(b.y0, c.y - 6);
        EXPECT_EQ(b.y1, c.y + 16 + 5);
        EXPECT_EQ(at(p, b.x0, b.y0), kOverlayWhite);
        EXPECT_EQ(at(p, b.x0 + 1, b.y0 + 1), kOverlayBlack);
    }
}

TEST(Overlay, TextPastTheEdgesIsLeftOut) {
    Picture p = plain(kOverlayBlack);
    drawText(p, -4, -4, "WW", kOverlayWhite, 3);
    drawText(p, 316, 196, "WW", kOverlayWhite, 3);
    // Columns -10 to 389 and rows 190 to 229: of the box's four sides only the top one falls on
    // the screen. Were the box squeezed to fit instead of cut off, (0, 199) would be white frame.
    drawBox(p, -10, 190, 400, 40, kOverlayCyan, kOverlayWhite);
    EXPECT_EQ(p.pixels.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    EXPECT_EQ(at(p, 0, 199), kOverlayCyan);
}

}  // namespace
}  // namespace seaward
