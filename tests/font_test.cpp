// The game's own font: every glyph its own, letters on one baseline, descenders below it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/font_data.h"

namespace seaward {
namespace {

const std::array<std::uint8_t, 8>& glyph(char c) {
    return kFontGlyphs[static_cast<std::size_t>(c - kFontFirst)];
}

// The rows a glyph lights: first and last.
std::pair<int, int> litRows(char c) {
    int first = -1, last = -1;
    for (int row = 0; row < 8; ++row)
        if (glyph(c)[static_cast<std::size_t>(row)] != 0) {
            if (first < 0) first = row;
            last = row;
        }
    return {first, last};
}

TEST(Font, EveryGlyphDiffersSoThatTextReadsBack) {
    std::set<std::array<std::uint8_t, 8>> seen;
    for (int c = kFontFirst; c < kFontFirst + kFontCount; ++c)
        EXPECT_TRUE(seen.insert(kFontGlyphs[static_cast<std::size_t>(c - kFontFirst)]).second)
            << "the glyph of '" << static_cast<char>(c) << "' is another's";
}

TEST(Font, LowerCaseStandsOnTheBaselineAndDescendersGoBelowIt) {
    const std::string descenders = "gjpqy";
    for (char c = 'a'; c <= 'z'; ++c) {
        SCOPED_TRACE(std::string(1, c));
        const auto [first, last] = litRows(c);
        if (descenders.find(c) != std::string::npos) {
            EXPECT_EQ(last, 7);  // the cell's bottom row, below the baseline
            // The bowl sits at the height of x, not of a capital: "p" is not "P".
            EXPECT_GE(first, c == 'j' ? 0 : 2);
            EXPECT_NE(glyph(c), glyph(static_cast<char>(c - 'a' + 'A')));
        } else {
            EXPECT_EQ(last, 6);
        }
    }
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(litRows(c).second, 6) << c;
}

TEST(Font, DescendersShareTheHeightOfTheOtherSmallLetters) {
    // x-height letters start on row 2; the bowl of a descender does too.
    for (char c : std::string("acemnorsuvwxz")) EXPECT_EQ(litRows(c).first, 2) << c;
    for (char c : std::string("gpqy")) EXPECT_EQ(litRows(c).first, 2) << c;
}

}  // namespace
}  // namespace seaward
