/*
 * Checks the glyphs and how Text prints on a Screen, scrolls it and reads it back. The tests print
 * through Text, then look at the same Screen by pixel or through Text::readCell, which needs only
 * the Screen and no cursor. Each test makes its own Screen, so none depends on another's order.
 * Text rows and columns count from 1 and pixels from 0, with cells of 8 by 8 pixels.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/run_end.h"
#include "services/screen.h"
#include "services/text.h"

namespace seaward {
namespace {

std::string rowText(const Screen& screen, int row) {
    std::string s;
    for (int column = 1; column <= kTextColumns; ++column) s += Text::readCell(screen, row, column);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased and "" returned.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(Font, EveryGlyphIsDistinctAndOnlyTheSpaceIsBlank) {
    std::set<std::array<std::uint8_t, 8>> seen;
    for (int code = 32; code <= 126; ++code) {
        const auto& g = glyph(static_cast<char>(code));
        // The set refuses an equal glyph, which would make readCell's answer ambiguous.
        EXPECT_TRUE(seen.insert(g).second) << "glyph of " << char(code) << " repeats another";
        bool lit = false;
        for (const auto row : g) lit = lit || row != 0;
        EXPECT_EQ(lit, code != ' ') << char(code);
    }
}

TEST(Text, EveryCharacterReadsBackFromItsCellOverGraphics) {
    Screen screen;
    // Fills text rows 1 to 3 with a diagonal pattern of all four colours, so printing has to
    // replace the background of its cells.
    for (int x = 0; x < kScreenWidth; ++x)
        for (int y = 0; y < 24; ++y) screen.setPixel(x, y, (x + y) % 4);
    Text text(screen);
    for (int code = 33; code <= 126; ++code) {
        const int i = code - 33;
        // Forty characters go on a row: code 33 lands at (1, 1), code 73 at (2, 1) and the last,
        // 126, at (3, 14), which leaves (3, 40) untouched.
        text.locate(1 + i / 40, 1 + i % 40);
        text.printText(std::string(1, static_cast<char>(code)));
        EXPECT_EQ(Text::readCell(screen, 1 + i / 40, 1 + i % 40), code) << char(code);
    }
    // Cells left alone hold graphics, which read as nothing.
    EXPECT_EQ(Text::readCell(screen, 3, 40), ' ');
}

TEST(Text, CellsInOtherColoursReadAsBlank) {
    Screen screen;
    Text text(screen);
    text.printText("A");
    // Whatever the corner pixel was, it becomes colour 1 or 2 and differs from before, so the cell
    // no longer holds a plain glyph.
    screen.setPixel(0, 0, screen.pixel(0, 0) == 3 ? 1 : 2);
    EXPECT_EQ(Text::readCell(screen, 1, 1), ' ');
}

TEST(Text, PositionsOutsideTheScreenAreIllegal) {
    // The cases lie just outside each edge, plus a negative row; the corner (25, 40) is checked as
    // legal below.
    const struct {
        int row, column;
    } cases[] = {{26, 1}, {0, 1}, {1, 41}, {1, 0}, {-1, 5}, {25, 41}};
    for (const auto& c : cases) {
        Screen screen;
        Text text(screen);
        try {
            text.locate(c.row, c.column);
            ADD_FAILURE() << c.row << ", " << c.column << " accepted";
        } catch (const RunEnded& e) {
            EXPECT_EQ(e.outcome(), Outcome::Error);
            EXPECT_STREQ(e.what(), kIllegalFunctionCall);
        }
    }
    Screen screen;
    Text text(screen);
    EXPECT_NO_THROW(text.locate(25, 40));
}

TEST(Text, LineEndsAtTheBottomScrollRowsOneToTwentyFourWithTheGraphics) {
    Screen screen;
    // Pixel row 8 is the top of text row 2, so a scroll by one text row takes it to pixel row 0.
    screen.setPixel(5, 8, 2);    // row 2: moves to row 1
    screen.setPixel(6, 0, 1);    // row 1: scrolled off
    screen.setPixel(7, 195, 1);  // row 25: stays
    Text text(screen);
    text.locate(24, 1);
    text.printText("A");
    text.newLine();
    EXPECT_EQ(screen.pixel(5, 0), 2);
    EXPECT_EQ(screen.pixel(6, 0), 0);
    EXPECT_EQ(screen.pixel(7, 195), 1);
    EXPECT_EQ(rowText(screen, 23), "A");
    EXPECT_EQ(rowText(screen, 24), "");
    // The cursor stays on row 24 while the printed line moves up to 23.
    EXPECT_EQ(text.row(), 24);
    EXPECT_EQ(text.column(), 1);
}

TEST(Text, RowTwentyFiveNeverScrollsWithoutALineEnd) {
    Screen screen;
    Text text(screen);
    text.locate(1, 1);
    text.printText("TOP");
    text.locate(25, 1);
    // Forty characters fill the row exactly, and the scroll waits until something more is printed.
    text.printText(std::string(40, 'X'));
    EXPECT_EQ(rowText(screen, 1), "TOP");
    EXPECT_EQ(rowText(screen, 25), std::string(40, 'X'));
    // The next item goes to a new line, which scrolls.
    text.printText("Y");
    EXPECT_EQ(rowText(screen, 24), "Y");
    EXPECT_EQ(rowText(screen, 25), std::string(40, 'X'));
    EXPECT_EQ(rowText(screen, 1), "");
}

TEST(Text, CommaZonesPadWithBlanksOverWhatWasThere) {
    Screen screen;
    Text text(screen);
    text.printText(std::string(20, 'Z'));
    text.locate(1, 1);
    text.printText("A", Separator::Comma);
    // A zone is 14 columns wide: "A" and 13 blanks cover columns 1 to 14, leaving the last six of
    // the twenty Zs.
    EXPECT_EQ(text.column(), 15);
    EXPECT_EQ(rowText(screen, 1), "A             ZZZZZZ");
    // "B" stands in columns 15 to 28; a third zone would need columns 29 to 42, so the cursor goes
    // to the next row.
    text.printText("B", Separator::Comma);  // no third zone on 40 columns
    EXPECT_EQ(text.row(), 2);
    EXPECT_EQ(text.column(), 1);
}

TEST(Text, ItemsLongerThanARowWrapAsTheyGo) {
    Screen screen;
    Text text(screen);
    // Only 11 columns are left, so the item starts on a new row, then breaks after 40 characters
    // and leaves 5 for row 3.
    text.locate(1, 30);
    text.printText(std::string(45, 'L'));
    EXPECT_EQ(rowText(screen, 1), "");
    EXPECT_EQ(rowText(screen, 2), std::string(40, 'L'));
    EXPECT_EQ(rowText(screen, 3), "LLLLL");
}

}  // namespace
}  // namespace seaward
