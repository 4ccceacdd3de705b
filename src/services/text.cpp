#include "services/text.h"

#include <cstring>

#include "services/font_data.h"
#include "services/number_format.h"
#include "services/run_end.h"

namespace seaward {

namespace {

constexpr int kCell = 8;
constexpr int kZoneWidth = 14;
constexpr int kScrollRows = 24;  // row 25 stays put when the screen scrolls
constexpr int kBytesPerLine = 80;

// Cell pixels are 2 bits each, so a cell row is the two page bytes at 2 * (column - 1).
std::size_t cellByte(int y, int column) {
    return static_cast<std::size_t>(pageRowOffset(y) + 2 * (column - 1));
}

// One glyph row in colour 3 on colour 0, as the two bytes of its eight pixels.
std::array<std::uint8_t, 2> expandRow(std::uint8_t bits) {
    std::array<std::uint8_t, 2> bytes{};
    for (int i = 0; i < 8; ++i)
        if (bits & (0x80 >> i))
            bytes[static_cast<std::size_t>(i / 4)] |=
                static_cast<std::uint8_t>(3 << (6 - 2 * (i % 4)));
    return bytes;
}

}  // namespace

const std::array<std::uint8_t, 8>& glyph(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < kFontFirst || code >= kFontFirst + kFontCount) return kFontGlyphs[0];
    return kFontGlyphs[static_cast<std::size_t>(code - kFontFirst)];
}

void Text::locate(int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns)
        throw RunEnded::error(kIllegalFunctionCall);
    row_ = row;
    column_ = column;
}

void Text::putChar(char c) {
    const auto& rows = glyph(c);
    Page& page = screen_.page();
    for (int i = 0; i < kCell; ++i) {
        const auto bytes = expandRow(rows[static_cast<std::size_t>(i)]);
        const std::size_t at = cellByte((row_ - 1) * kCell + i, column_);
        page[at] = bytes[0];
        page[at + 1] = bytes[1];
    }
    ++column_;
}

void Text::printText(std::string_view text, Separator separator) {
    // An item that does not fit in the rest of the row starts on the next one.
    if (!text.empty() && column_ + static_cast<int>(text.size()) - 1 > kTextColumns) newLine();
    for (const char c : text) {
        if (column_ > kTextColumns) newLine();
        putChar(c);
    }
    if (separator != Separator::Comma) return;
    // Only zones with room for all 14 columns count, so on 40 columns a comma from the
    // second zone on ends the line.
    const int nextZone = ((column_ - 1) / kZoneWidth + 1) * kZoneWidth;
    if (nextZone + kZoneWidth > kTextColumns) {
        newLine();
        return;
    }
    while (column_ <= nextZone) putChar(' ');
}

void Text::printNumber(float value, Separator separator) {
    printText(formatNumber(value), separator);
}

void Text::newLine() {
    column_ = 1;
    if (row_ < kScrollRows) {
        ++row_;
        return;
    }
    // Rows 1 to 24 move up one cell, graphics included; the freed row is blank.
    Page& page = screen_.page();
    const int lastY = kScrollRows * kCell - 1;
    for (int y = 0; y + kCell <= lastY; ++y)
        std::memmove(&page[static_cast<std::size_t>(pageRowOffset(y))],
                     &page[static_cast<std::size_t>(pageRowOffset(y + kCell))], kBytesPerLine);
    for (int y = lastY - kCell + 1; y <= lastY; ++y)
        std::memset(&page[static_cast<std::size_t>(pageRowOffset(y))], 0, kBytesPerLine);
    row_ = kScrollRows;
}

char Text::readCell(const Screen& screen, int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return ' ';
    std::array<std::uint8_t, 8> rows{};
    for (int i = 0; i < kCell; ++i) {
        for (int x = 0; x < kCell; ++x) {
            const int colour = screen.pixel((column - 1) * kCell + x, (row - 1) * kCell + i);
            if (colour == 3)
                rows[static_cast<std::size_t>(i)] |= static_cast<std::uint8_t>(0x80 >> x);
            else if (colour != 0)
                return ' ';
        }
    }
    for (int code = kFontFirst + 1; code < kFontFirst + kFontCount; ++code)
        if (kFontGlyphs[static_cast<std::size_t>(code - kFontFirst)] == rows)
            return static_cast<char>(code);
    return ' ';
}

}  // namespace seaward
