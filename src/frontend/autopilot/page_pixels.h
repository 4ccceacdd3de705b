#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "services/screen.h"

namespace seaward {

// The autopilot's planners read the page as one colour a pixel, row by row.
inline constexpr std::size_t kPagePixels = std::size_t{kScreenWidth} * kScreenHeight;
constexpr std::size_t pixelIndex(int x, int y) {
    return static_cast<std::size_t>(y * kScreenWidth + x);
}
inline int pagePixel(const Page& page, int x, int y) {
    const int shift = 6 - 2 * (x % 4);
    return (page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)] >> shift) & 3;
}
std::vector<std::uint8_t> pagePixels(const Page& page);
// A page as one bit a pixel, set where anything is drawn: row by row, five words a row.
inline constexpr int kDrawnRowWords = kScreenWidth / 64;
static_assert(kScreenWidth % 64 == 0);
using DrawnBits = std::array<std::uint64_t, std::size_t{kDrawnRowWords} * kScreenHeight>;
// Fills in one row of such bits.
void drawnRow(const Page& page, int y, DrawnBits& bits);
inline bool drawnAt(const DrawnBits& bits, int x, int y) {
    return (bits[static_cast<std::size_t>(y * kDrawnRowWords + x / 64)] >> (x % 64)) & 1;
}

// For each place of a row, whether a probe dx across meets a set bit of the probe's row
// (the screen's outside counts as set): ORs it into met, a bit a place. |dx| < 64.
inline void probeMeets(const std::uint64_t* bitsRow, int dx, std::uint64_t* met) {
    // The probe's row moved by its dx, with a word of "set" on either side of the screen.
    std::uint64_t row[kDrawnRowWords + 2];
    row[0] = row[kDrawnRowWords + 1] = ~std::uint64_t{0};
    for (int w = 0; w < kDrawnRowWords; ++w) row[w + 1] = bitsRow[w];
    for (int w = 0; w < kDrawnRowWords; ++w) {
        const int from = 64 * (w + 1) + dx;
        const int q = from / 64, s = from % 64;
        met[w] |= s == 0 ? row[q] : (row[q] >> s) | (row[q + 1] << (64 - s));
    }
}

// Which places of row y leave all of the ship's probes 1 to 7 (dx, dy) clear of the set bits
// rowAt(row) gives: a bit a place into clear. A probe off the top or bottom meets.
template <class RowAt>
void probesClearRow(const std::array<int, 8>& dx, const std::array<int, 8>& dy, int y, RowAt rowAt,
                    std::uint64_t* clear) {
    std::uint64_t met[kDrawnRowWords] = {};
    for (std::size_t p = 1; p <= 7; ++p) {
        const int py = y + dy[p];
        if (py < 0 || py >= kScreenHeight) {
            for (auto& word : met) word = ~std::uint64_t{0};
            break;
        }
        probeMeets(rowAt(py), dx[p], met);
    }
    for (int w = 0; w < kDrawnRowWords; ++w) clear[w] = ~met[w];
}

// Takes a sprite out of (or puts it into) such a copy, as putSprite would, clipped.
void xorSprite(std::vector<std::uint8_t>& pixels, int x, int y, const Sprite& sprite);

}  // namespace seaward
