#pragma once

#include <cstdint>
#include <vector>

#include "services/screen.h"

namespace seaward {

// The autopilot's planners read the page as one colour a pixel, row by row.
inline constexpr std::size_t kPagePixels = std::size_t{kScreenWidth} * kScreenHeight;
constexpr std::size_t pixelIndex(int x, int y) {
    return static_cast<std::size_t>(y * kScreenWidth + x);
}
int pagePixel(const Page& page, int x, int y);
std::vector<std::uint8_t> pagePixels(const Page& page);
// Takes a sprite out of (or puts it into) such a copy, as putSprite would, clipped.
void xorSprite(std::vector<std::uint8_t>& pixels, int x, int y, const Sprite& sprite);

}  // namespace seaward
