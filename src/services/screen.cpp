#include "services/screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "services/run_end.h"

namespace seaward {

namespace {

// Where each screen row starts in the page, looked up rather than worked out per row.
constexpr auto kRowOffsets = [] {
    std::array<int, kScreenHeight> offsets{};
    for (int y = 0; y < kScreenHeight; ++y) offsets[static_cast<std::size_t>(y)] = pageRowOffset(y);
    return offsets;
}();

// Exclusive-or of n 8-byte words from from onto to.
void xorWords(std::uint8_t* to, const std::uint8_t* from, int n) {
    for (int w = 0; w < n; ++w, from += 8, to += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, to, 8);
        std::memcpy(&b, from, 8);
        a ^= b;
        std::memcpy(to, &a, 8);
    }
}

// A byte of four pixels of one colour.
std::uint8_t solidByte(int colour) {
    return static_cast<std::uint8_t>((colour & 3) * 0x55);
}

// The pixels of a byte from position first to last (0 leftmost, 3 rightmost).
std::uint8_t pixelMask(int first, int last) {
    return static_cast<std::uint8_t>((0xFF >> (2 * first)) & (0xFF << (2 * (3 - last))));
}

}  // namespace

bool Sprite::packed() const {
    if (packedWidth != width || packedFrom.size() != pixels.size()) return false;
    // At every put: eight pixels a compare, where the browser build's memcmp takes one.
    const std::uint8_t* a = packedFrom.data();
    const std::uint8_t* b = pixels.data();
    std::size_t n = pixels.size();
    for (; n >= 8; n -= 8, a += 8, b += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; --n)
        if (*a++ != *b++) return false;
    return true;
}

void Sprite::pack() {
    packedWidth = 0;
    packedFrom.clear();
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    // Starting at the last position of a byte, the widest of the four.
    packedWords = ((3 + width + 3) / 4 + 7) / 8;
    const int rowBytes = packedWords * 8;
    for (int start = 0; start < 4; ++start) {
        auto& rows = packedRows[static_cast<std::size_t>(start)];
        rows.assign(static_cast<std::size_t>(rowBytes * height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int at = start + x;
                rows[static_cast<std::size_t>(y * rowBytes + at / 4)] |=
                    static_cast<std::uint8_t>((this->at(x, y) & 3) << (6 - 2 * (at % 4)));
            }
    }
    packedFrom = pixels;
    packedWidth = width;
}

int Screen::useColour(std::optional<int> colour) {
    const int c = colour.value_or(3);
    if (c < 0 || c > 255) throw RunEnded::error(kIllegalFunctionCall);
    // Only the low two bits count, so 6 draws as 2; a refused value leaves the previous colour in
    // place.
    drawColour = c & 3;
    return drawColour;
}

void Screen::setPoint(int x, int y, std::optional<int> colour) {
    plot(x, y, useColour(colour));
    lastPoint = {x, y};
}

void Screen::drawLine(long x1, long y1, long x2, long y2, int colour) {
    // The machine pulls each end to just outside the screen before drawing, which
    // bends lines that leave it; the vectors show exactly that. It also keeps far-off
    // pens cheap.
    x1 = std::clamp(x1, -1L, long{kScreenWidth});
    x2 = std::clamp(x2, -1L, long{kScreenWidth});
    y1 = std::clamp(y1, -1L, long{kScreenHeight});
    y2 = std::clamp(y2, -1L, long{kScreenHeight});
    if (y1 == y2) {
        // A row: the same pixels as the walk below, a byte at a time.
        if (y1 >= 0 && y1 < kScreenHeight)
            fillSpan(static_cast<int>(std::max(std::min(x1, x2), 0L)),
                     static_cast<int>(std::min(std::max(x1, x2), long{kScreenWidth - 1})),
                     static_cast<int>(y1), colour);
        return;
    }
    long dx = std::labs(x2 - x1);
    long dy = std::labs(y2 - y1);
    // Lines are walked from their upper end, whichever end was given first.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long sx = x2 >= x1 ? 1 : -1;
    const long sy = y2 >= y1 ? 1 : -1;
    // Bresenham along the longer axis: each step moves one along it, and one along the
    // other whenever the error runs out.
    const bool xMajor = dx >= dy;
    const long steps = xMajor ? dx : dy;
    const long minor = xMajor ? dy : dx;
    long x = x1;
    long y = y1;
    long err = steps / 2;
    for (long i = 0; i <= steps; ++i) {
        plot(static_cast<int>(x), static_cast<int>(y), colour);
        (xMajor ? x : y) += xMajor ? sx : sy;
        err -= minor;
        if (err < 0) {
            err += steps;
            (xMajor ? y : x) += xMajor ? sy : sx;
        }
    }
}

void Screen::line(int x1, int y1, int x2, int y2, std::optional<int> colour) {
    drawLine(x1, y1, x2, y2, useColour(colour));
    lastPoint = {x2, y2};
}

void Screen::filledBox(int x1, int y1, int x2, int y2, std::optional<int> colour) {
    const int c = useColour(colour);
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    for (int y = top; y <= bottom; ++y) fillSpan(left, right, y, c);
    lastPoint = {x2, y2};
}

Sprite Screen::getSprite(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int right = std::max(x1, x2);
    const int bottom = std::max(y1, y2);
    if (!onScreen(left, top) || !onScreen(right, bottom))
        throw RunEnded::error(kIllegalFunctionCall);
    Sprite s;
    s.width = right - left + 1;
    s.height = bottom - top + 1;
    s.pixels.reserve(static_cast<std::size_t>(s.width * s.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            s.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    s.pack();
    workPixels += s.pixels.size();
    lastPoint = {x2, y2};
    return s;
}

void Screen::putSprite(int x, int y, const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() !=
            static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) ||
        x < 0 || y < 0 || x > kScreenWidth - sprite.width || y > kScreenHeight - sprite.height)
        throw RunEnded::error(kIllegalFunctionCall);
    xorPixels(x, y, sprite);
    workPixels += sprite.pixels.size();
    lastPoint = {x, y};
}

void Screen::fillSpan(int left, int right, int y, int colour) {
    if (left > right) return;
    std::uint8_t* row = page_.data() + pageRowOffset(y);
    const std::uint8_t solid = solidByte(colour);
    const int first = left / 4;
    const int last = right / 4;
    const auto blend = [&](int at, std::uint8_t mask) {
        row[at] = static_cast<std::uint8_t>((row[at] & ~mask) | (solid & mask));
    };
    if (first == last) {
        blend(first, pixelMask(left % 4, right % 4));
    } else {
        blend(first, pixelMask(left % 4, 3));
        std::memset(row + first + 1, solid, static_cast<std::size_t>(last - first - 1));
        blend(last, pixelMask(0, right % 4));
    }
    workPixels += static_cast<std::uint64_t>(right - left + 1);
}

void Screen::xorPixels(int x, int y, const Sprite& sprite) {
    if (!sprite.packed()) {
        for (int j = 0; j < sprite.height; ++j)
            for (int i = 0; i < sprite.width; ++i)
                setPixel(x + i, y + j, pixel(x + i, y + j) ^ sprite.at(i, j));
        return;
    }
    // A row's blank padding may reach up to 15 bytes past the screen's row, into the next
    // row or the page's unshown tail, where its exclusive-or changes nothing.
    static_assert(pageRowOffset(kScreenHeight - 1) + kScreenWidth / 4 + 15 < kPageBytes);
    const std::uint8_t* from = sprite.packedRows[static_cast<std::size_t>(x % 4)].data();
    std::uint8_t* const to = page_.data() + x / 4;
    const int* const rows = kRowOffsets.data() + y;
    const int words = sprite.packedWords;
    // Most sprites are one or two words wide: those loops unroll.
    const auto put = [&](auto width) {
        for (int j = 0; j < sprite.height; ++j, from += 8 * width)
            xorWords(to + rows[j], from, width);
    };
    if (words == 1)
        put(1);
    else if (words == 2)
        put(2);
    else
        put(words);
}

void Screen::clear() {
    page_.fill(0);
    lastPoint = {160, 100};
    drawColour = 3;
    drawScale = 4;
    drawAngle = 0;
    // Clearing is charged as 64,000 pixels on top of the running count, which is not reset.
    workPixels += static_cast<std::uint64_t>(kScreenWidth) * kScreenHeight;
}

}  // namespace seaward
