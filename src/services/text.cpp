#include "services/text.h"

#include "services/number_format.h"
#include "services/run_end.h"

namespace seaward {

void Text::locate(int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns)
        throw RunEnded::error(kIllegalFunctionCall);
    row_ = row;
    column_ = column;
}
void Text::printText(std::string_view text, Separator) { column_ += static_cast<int>(text.size()); }
void Text::printNumber(float value, Separator separator) { printText(formatNumber(value), separator); }
void Text::newLine() { column_ = 1; if (row_ < 24) ++row_; }
char Text::readCell(const Screen&, int, int) { return ' '; }
const std::array<std::uint8_t, 8>& glyph(char) { static const std::array<std::uint8_t, 8> g{}; return g; }

}  // namespace seaward
