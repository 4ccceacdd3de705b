#include "frontend/autopilot/page_pixels.h"

namespace seaward {

std::vector<std::uint8_t> pagePixels(const Page& page) {
    std::vector<std::uint8_t> pixels(kPagePixels);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            pixels[pixelIndex(x, y)] = static_cast<std::uint8_t>(pagePixel(page, x, y));
    return pixels;
}

void drawnRow(const Page& page, int y, DrawnBits& bits) {
    // Four pixels a byte, the first in the high bits: which of them are drawn.
    static const std::array<std::uint8_t, 256> kDrawn = [] {
        std::array<std::uint8_t, 256> drawn{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 4; ++i)
                if ((b >> (6 - 2 * i)) & 3) drawn[static_cast<std::size_t>(b)] |= 1 << i;
        return drawn;
    }();
    const std::uint8_t* row = &page[static_cast<std::size_t>(pageRowOffset(y))];
    for (int w = 0; w < kDrawnRowWords; ++w) {
        std::uint64_t word = 0;
        for (int j = 0; j < 16; ++j) word |= std::uint64_t{kDrawn[row[w * 16 + j]]} << (4 * j);
        bits[static_cast<std::size_t>(y * kDrawnRowWords + w)] = word;
    }
}

void xorSprite(std::vector<std::uint8_t>& pixels, int x, int y, const Sprite& sprite) {
    for (int j = 0; j < sprite.height; ++j)
        for (int i = 0; i < sprite.width; ++i) {
            const int px = x + i, py = y + j;
            if (px < 0 || px >= kScreenWidth || py < 0 || py >= kScreenHeight) continue;
            pixels[pixelIndex(px, py)] ^= static_cast<std::uint8_t>(sprite.at(i, j));
        }
}

}  // namespace seaward
