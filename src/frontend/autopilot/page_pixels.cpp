#include "frontend/autopilot/page_pixels.h"

#include <bit>
#include <cstring>

namespace seaward {

std::vector<std::uint8_t> pagePixels(const Page& page) {
    // Four pixels a byte, the first in the high bits: the four as bytes, in memory order.
    static const std::array<std::array<std::uint8_t, 4>, 256> kPixels = [] {
        std::array<std::array<std::uint8_t, 4>, 256> pixels{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 4; ++i)
                pixels[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>((b >> (6 - 2 * i)) & 3);
        return pixels;
    }();
    std::vector<std::uint8_t> pixels(kPagePixels);
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint8_t* row = &page[static_cast<std::size_t>(pageRowOffset(y))];
        std::uint8_t* out = &pixels[pixelIndex(0, y)];
        for (int b = 0; b < kScreenWidth / 4; ++b)
            std::memcpy(out + 4 * b, kPixels[row[b]].data(), 4);
    }
    return pixels;
}

namespace {

// Eight bytes of a row, four pixels a byte with the first in the high bits: a bit for each
// of the 32 pixels, set where it has a colour, the first pixel lowest.
std::uint64_t drawnOf(const std::uint8_t* bytes) {
    std::uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, bytes, sizeof v);
    } else {
        for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[i];
    }
    // In each byte: the pixel's two bits, one if either is set, at bits 6, 4, 2 and 0 ...
    const std::uint64_t t = (v | (v >> 1)) & 0x5555555555555555u;
    // ... as four bits in pixel order, then the eight bytes' four bits side by side.
    std::uint64_t n = ((t >> 6) & 0x0101010101010101u) | ((t >> 3) & 0x0202020202020202u) |
                      (t & 0x0404040404040404u) | ((t << 3) & 0x0808080808080808u);
    n = (n | (n >> 4)) & 0x00ff00ff00ff00ffu;
    n = (n | (n >> 8)) & 0x0000ffff0000ffffu;
    return (n | (n >> 16)) & 0xffffffffu;
}

}  // namespace

void drawnRow(const Page& page, int y, DrawnBits& bits) {
    const std::uint8_t* row = &page[static_cast<std::size_t>(pageRowOffset(y))];
    for (int w = 0; w < kDrawnRowWords; ++w)
        bits[static_cast<std::size_t>(y * kDrawnRowWords + w)] =
            drawnOf(row + w * 16) | (drawnOf(row + w * 16 + 8) << 32);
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
