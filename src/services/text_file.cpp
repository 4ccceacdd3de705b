/*
 * Collects the text of a file in memory: items and numbers are turned into strings and pass
 * through printText, which measures its comma zones from the line start that newLine records.
 */
#include <string>

#include "services/files.h"
#include "services/number_format.h"

namespace seaward {

namespace {

constexpr std::size_t kZoneWidth = 14;

}  // namespace

void TextFile::printText(std::string_view text, Separator separator) {
    bytes_ += text;
    if (separator != Separator::Comma) return;
    const std::size_t column = bytes_.size() - lineStart_;
    // There is always at least one blank: column 5 gets 9 and column 14 gets 14.
    bytes_.append((column / kZoneWidth + 1) * kZoneWidth - column, ' ');
}

void TextFile::printItem(std::string_view item, Separator separator) {
    const bool dropped = !item.empty() && (item.front() == ' ' || item.back() == ' ');
    // An item read never holds a double quote; one that did could not be quoted.
    const bool quoted = item.find('"') == std::string_view::npos &&
                        (dropped || item.find_first_of(",\r\n") != std::string_view::npos);
    printText(quoted ? "\"" + std::string(item) + "\"" : std::string(item), separator);
}

void TextFile::printNumber(float value, Separator separator) {
    printText(formatNumber(value), separator);
}

void TextFile::newLine() {
    bytes_ += "\r\n";
    lineStart_ = bytes_.size();
}

// The end mark goes on a copy, so more can still be printed afterwards.
std::string TextFile::closedBytes() const {
    return bytes_ + '\x1a';
}

}  // namespace seaward
