#pragma once

#include <array>
#include <cstdint>

namespace seaward {

inline constexpr int kFontFirst = 32;
inline constexpr int kFontCount = 95;

// The glyphs of printable ASCII from the space on, generated from assets/font.txt:
// 8 rows each, bit 7 the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, kFontCount> kFontGlyphs;

}  // namespace seaward
