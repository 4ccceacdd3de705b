/*
 * Unpacks the packed screen, four two-bit pixels to the byte, into one byte a pixel, and XORs
 * sprites into that copy, so a second call with the same sprite and place undoes the first.
 */
#include "frontend/autopilot/page_pixels.h"

namespace seaward {

int pagePixel(const Page& page, int x, int y) {
    // The leftmost pixel sits in the top bits: x = 5 is in the row's second byte, at shift 4.
    const int shift = 6 - 2 * (x % 4);
    return (page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)] >> shift) & 3;
}

std::vector<std::uint8_t> pagePixels(const Page& page) {
    std::vector<std::uint8_t> pixels(kPagePixels);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            pixels[pixelIndex(x, y)] = static_cast<std::uint8_t>(pagePixel(page, x, y));
    return pixels;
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
