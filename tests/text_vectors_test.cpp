// The text vectors that print only text, run straight on the text service: the page
// outside the printed cells must match, and every printed cell must read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "services/screen.h"
#include "services/text.h"

namespace seaward {
namespace {

// SEAWARD_SHARED_DIR has to be defined as a string by the build.
const std::filesystem::path kGraphics =
    std::filesystem::path(SEAWARD_SHARED_DIR) / "vectors" / "graphics";

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is reported here and read as empty; the size checks in the test
    // then stop it.
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), {}};
}

Separator separatorOf(std::istream& words) {
    std::string sep;
    words >> sep;
    // With no word left, sep stays empty and the result is None.
    return sep == "," ? Separator::Comma : sep == ";" ? Separator::Semicolon : Separator::None;
}

// Plays one vector file, a call on each line, on the caller's screen, which keeps the page after
// the local Text is gone. It returns void because FAIL() needs that; FAIL() leaves only this
// function, not the test that called it.
void runTextVector(const std::string& name, Screen& screen) {
    Text text(screen);
    std::istringstream lines(slurp(kGraphics / (name + ".vec")));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string call;
        words >> call;
        if (call == "locate") {
            int row = 0, column = 0;
            words >> row >> column;
            text.locate(row, column);
        } else if (call == "printText") {
            // The item runs from the first quote to the last, so blanks, commas and quotes inside
            // it survive. For printText "A, B" , the item is A, B and the separator, read after
            // the last quote, is Comma.
            const auto open = line.find('"'), close = line.rfind('"');
            std::istringstream rest(line.substr(close + 1));
            text.printText(line.substr(open + 1, close - open - 1), separatorOf(rest));
        } else if (call == "printNumber") {
            std::string number;
            words >> number;
            text.printNumber(std::stof(number), separatorOf(words));
        } else if (call == "newline") {
            text.newLine();
        } else {
            FAIL() << name << ": not a text call: " << call;
        }
    }
}

TEST(TextVectors, RowsZonesAndWrapsMatchTheInterpreter) {
    for (const std::string name : {"text-rows", "text-zones", "text-wrap"}) {
        SCOPED_TRACE(name);
        Screen screen;
        runTextVector(name, screen);
        const std::string expected = slurp(kGraphics / (name + ".expected"));
        const std::string cells = slurp(kGraphics / (name + ".cells"));
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kPageBytes));
        // Each of the 25 rows takes 41 bytes: 40 cells and one more that is never looked up.
        ASSERT_EQ(cells.size(), 25u * 41u);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // Pixel (9, 17) lies in the third text row and second column, so its cell is at 2
                // * 41 + 1 = 83.
                const char cell = cells[static_cast<std::size_t>((y / 8) * 41 + x / 8)];
                // Printed cells are left out here and compared by character in the second loop, so
                // glyph shapes need not match the expected page.
                if (cell != ' ') continue;
                const auto byte = static_cast<unsigned char>(
                    expected[static_cast<std::size_t>(pageRowOffset(y) + x / 4)]);
                // A byte holds four pixels of two bits, the leftmost in the highest bits: x = 5 is
                // in byte 1 of its row, shifted right by 4. The first wrong pixel ends the whole
                // test, later vectors included.
                ASSERT_EQ(screen.pixel(x, y), (byte >> (6 - 2 * (x % 4))) & 3)
                    << "pixel (" << x << ", " << y << ")";
            }
        }
        for (int row = 1; row <= kTextRows; ++row) {
            for (int column = 1; column <= kTextColumns; ++column) {
                const char cell = cells[static_cast<std::size_t>((row - 1) * 41 + column - 1)];
                if (cell == ' ') continue;
                // EXPECT lets the loop go on, so all the cells that read back wrongly are listed.
                EXPECT_EQ(Text::readCell(screen, row, column), cell)
                    << "row " << row << " column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace seaward
