#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/screen.h"

namespace seaward {

// What follows a printed item: nothing or ";" keeps the cursor behind it, "," moves to the next
// zone.
enum class Separator { None, Semicolon, Comma };

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 40;

// 25 x 40 text cells of 8x8 pixels on the graphics page, in colour 3.
class Text {
  public:
    explicit Text(Screen& screen) : screen_(screen) {}

    void locate(int row, int column);
    void printText(std::string_view text, Separator separator = Separator::None);
    void printNumber(float value, Separator separator = Separator::None);
    void newLine();
    void home() { row_ = 1, column_ = 1; }

    int row() const { return row_; }
    int column() const { return column_; }

    // The character whose glyph exactly fills the cell (colour 3 on 0), or ' ' if none does.
    static char readCell(const Screen& screen, int row, int column);

  private:
    // Draws c over the whole cell at the cursor and moves the cursor on.
    void putChar(char c);

    Screen& screen_;
    int row_ = 1;
    int column_ = 1;
};

// The 8x8 glyph of a printable ASCII character: 8 rows, bit 7 the leftmost pixel.
const std::array<std::uint8_t, 8>& glyph(char c);

}  // namespace seaward
