#include <cstdint>
#include <cstring>
#include <vector>

#include "services/run_end.h"
#include "services/screen.h"

namespace seaward {

namespace {

// One bit (the low one of its pair) for each pixel of byte v that has colour c.
unsigned pixelsOf(std::uint8_t v, int colour) {
    const unsigned d = v ^ ((colour & 3) * 0x55u);
    return ~(d | d >> 1) & 0x55u;
}

// The same for the 32 pixels of the 8 bytes from p; only whether any pixel has the colour
// is read from it, so the order of the bytes within the word does not matter.
std::uint64_t pixelsOf32(const std::uint8_t* p, int colour) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    const std::uint64_t d = v ^ ((colour & 3) * 0x5555555555555555u);
    return ~(d | d >> 1) & 0x5555555555555555u;
}

int pixelAt(const std::uint8_t* row, int x) {
    return (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
}

}  // namespace

// Span fill: a row is filled sideways over everything but the border; the rows above and
// below are entered only at pixels that are neither border nor fill. Whole bytes that
// cannot stop a scan are passed over at once; the seeds and their order are the
// pixel-by-pixel walk's.
void Screen::paintFrom(int x0, int y0, int fill, int border) {
    std::vector<Point>& seeds = seeds_;
    seeds.assign(1, Point{x0, y0});
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        const std::uint8_t* row = page_.data() + pageRowOffset(seed.y);
        if (pixelAt(row, seed.x) == border) continue;
        int left = seed.x;
        while (left > 0) {
            const int x = left - 1;
            if (x % 4 == 3 && x >= 31 && pixelsOf32(row + x / 4 - 7, border) == 0) {
                left -= 32;
                continue;
            }
            if (x % 4 == 3 && pixelsOf(row[x / 4], border) == 0) {
                left -= 4;
                continue;
            }
            if (pixelAt(row, x) == border) break;
            --left;
        }
        int right = seed.x;
        while (right < kScreenWidth - 1) {
            const int x = right + 1;
            if (x % 4 == 0 && x + 31 < kScreenWidth && pixelsOf32(row + x / 4, border) == 0) {
                right += 32;
                continue;
            }
            if (x % 4 == 0 && pixelsOf(row[x / 4], border) == 0) {
                right += 4;
                continue;
            }
            if (pixelAt(row, x) == border) break;
            ++right;
        }
        fillSpan(left, right, seed.y, fill);
        for (int dy : {-1, 1}) {
            const int y = seed.y + dy;
            if (y < 0 || y >= kScreenHeight) continue;
            const std::uint8_t* next = page_.data() + pageRowOffset(y);
            bool inRun = false;
            for (int x = left; x <= right;) {
                if (x % 4 == 0 && x + 31 <= right) {
                    const std::uint64_t closed =
                        pixelsOf32(next + x / 4, border) | pixelsOf32(next + x / 4, fill);
                    if (closed == (inRun ? 0u : 0x5555555555555555u)) {
                        x += 32;
                        continue;
                    }
                }
                if (x % 4 == 0 && x + 3 <= right) {
                    const std::uint8_t v = next[x / 4];
                    const unsigned closed = pixelsOf(v, border) | pixelsOf(v, fill);
                    if (closed == (inRun ? 0u : 0x55u)) {
                        x += 4;
                        continue;
                    }
                }
                const int p = pixelAt(next, x);
                const bool open = p != border && p != fill;
                if (open && !inRun) seeds.push_back({x, y});
                inRun = open;
                ++x;
            }
        }
    }
}

void Screen::paint(int x, int y, int fill, std::optional<int> border) {
    if (fill < 0 || fill > 255 || (border && (*border < 0 || *border > 255)))
        throw RunEnded::error(kIllegalFunctionCall);
    // Unlike the other calls, paint leaves the drawing colour as it was.
    const int f = fill & 3;
    const int b = border ? (*border & 3) : f;
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) paintFrom(x, y, f, b);
    lastPoint = {x, y};
}

}  // namespace seaward
