/*
 * Draws points, lines, boxes and sprites into a page that packs four 2-bit pixels into a byte.
 * Points, lines and boxes settle their colour in useColour and then write through plot, which
 * drops off-screen pixels and counts the others in workPixels. Sprites go through pixel and
 * setPixel and add their whole size to that count at once. An argument that is refused throws
 * before a pixel or lastPoint has changed.
 */
#include "services/screen.h"

#include <algorithm>
#include <cstdlib>

#include "services/run_end.h"

namespace seaward {

namespace {

bool onScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace

int Screen::pixel(int x, int y) const {
    if (!onScreen(x, y)) return -1;
    // The leftmost pixel sits in the top two bits: for x = 5, y = 3 the byte is 8192 + 80 + 1 =
    // 8273 and the shift is 4.
    const int shift = 6 - 2 * (x % 4);
    return (page_[static_cast<std::size_t>(pageRowOffset(y) + x / 4)] >> shift) & 3;
}

void Screen::setPixel(int x, int y, int colour) {
    if (!onScreen(x, y)) return;
    const int shift = 6 - 2 * (x % 4);
    auto& byte = page_[static_cast<std::size_t>(pageRowOffset(y) + x / 4)];
    byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

int Screen::useColour(std::optional<int> colour) {
    const int c = colour.value_or(3);
    if (c < 0 || c > 255) throw RunEnded::error(kIllegalFunctionCall);
    // Only the low two bits count, so 6 draws as 2; a refused value leaves the previous colour in
    // place.
    drawColour = c & 3;
    return drawColour;
}

void Screen::plot(int x, int y, int colour) {
    if (!onScreen(x, y)) return;
    setPixel(x, y, colour);
    ++workPixels;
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
    long dx = std::labs(x2 - x1);
    long dy = std::labs(y2 - y1);
    // Lines are walked from their upper end, whichever end was given first.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The directions are taken after the swap, or sx would point away from the new end; dx and dy
    // are absolute and survive it.
    const long sx = x2 >= x1 ? 1 : -1;
    const long sy = y2 >= y1 ? 1 : -1;
    // Bresenham along the longer axis: each step moves one along it, and one along the
    // other whenever the error runs out.
    const bool xMajor = dx >= dy;
    const long steps = xMajor ? dx : dy;
    const long minor = xMajor ? dy : dx;
    long x = x1;
    long y = y1;
    // Starting at half the steps centres the jumps: (0,0) to (4,2) plots (0,0), (1,0), (2,1),
    // (3,1), (4,2). With both ends equal, steps is 0 and one pixel is plotted.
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
    // Clipping first keeps the loops within the screen; a box wholly to the right, say 330 to 340,
    // gives left 330 and right 319 and draws nothing.
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) plot(x, y, c);
    lastPoint = {x2, y2};
}

Sprite Screen::getSprite(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int right = std::max(x1, x2);
    const int bottom = std::max(y1, y2);
    // With the corners sorted, these two tests cover the whole rectangle, so pixel cannot return
    // -1 below.
    if (!onScreen(left, top) || !onScreen(right, bottom))
        throw RunEnded::error(kIllegalFunctionCall);
    Sprite s;
    s.width = right - left + 1;
    s.height = bottom - top + 1;
    s.pixels.reserve(static_cast<std::size_t>(s.width * s.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            s.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    workPixels += s.pixels.size();
    lastPoint = {x2, y2};
    return s;
}

// Pixels are combined by exclusive or, so putting the same sprite twice at one place restores what
// was there. The size checks come first because the loops index sprite.pixels unchecked.
void Screen::putSprite(int x, int y, const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() !=
            static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) ||
        x < 0 || y < 0 || x > kScreenWidth - sprite.width || y > kScreenHeight - sprite.height)
        throw RunEnded::error(kIllegalFunctionCall);
    for (int j = 0; j < sprite.height; ++j)
        for (int i = 0; i < sprite.width; ++i)
            setPixel(x + i, y + j, pixel(x + i, y + j) ^ sprite.at(i, j));
    workPixels += sprite.pixels.size();
    lastPoint = {x, y};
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
