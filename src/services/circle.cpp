#include <cstdint>

#include "services/run_end.h"
#include "services/screen.h"

namespace seaward {

namespace {

// Keeps the exact decision terms inside 64 bits.
constexpr int kLargestRadius = 32767;

}  // namespace

// Midpoint ellipse over the first quadrant, mirrored to the other three; the decision
// terms are exact integers on doubled coordinates, so no rounding drifts the outline.
void Screen::plotEllipse(int cx, int cy, int rx, int ry, int colour) {
    // Sums in 64 bits: the centre may lie anywhere an int reaches.
    const auto plotAt = [&](std::int64_t x, std::int64_t y) {
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
            plot(static_cast<int>(x), static_cast<int>(y), colour);
    };
    const auto plot4 = [&](std::int64_t x, std::int64_t y) {
        plotAt(std::int64_t{cx} + x, std::int64_t{cy} + y);
        plotAt(std::int64_t{cx} - x, std::int64_t{cy} + y);
        plotAt(std::int64_t{cx} + x, std::int64_t{cy} - y);
        plotAt(std::int64_t{cx} - x, std::int64_t{cy} - y);
    };
    if (std::int64_t{cx} + rx < 0 || std::int64_t{cx} - rx >= kScreenWidth ||
        std::int64_t{cy} + ry < 0 || std::int64_t{cy} - ry >= kScreenHeight)
        return;
    const std::int64_t a2 = static_cast<std::int64_t>(rx) * rx;
    const std::int64_t b2 = static_cast<std::int64_t>(ry) * ry;
    // 4 * F(x, y) at doubled coordinates: F = b2 x^2 + a2 y^2 - a2 b2.
    auto f4 = [&](std::int64_t x2, std::int64_t y2) {
        return b2 * x2 * x2 + a2 * y2 * y2 - 4 * a2 * b2;
    };
    // Traced from the top towards the right and from the right end upwards, each while
    // it is the flatter axis; where the two meet both points stay, as the outline shows.
    for (std::int64_t x = 0, y = ry; b2 * x <= a2 * y; ++x) {
        plot4(x, y);
        if (f4(2 * x + 2, 2 * y - 1) > 0) --y;
    }
    for (std::int64_t x = rx, y = 0; a2 * y <= b2 * x; ++y) {
        plot4(x, y);
        if (f4(2 * x - 1, 2 * y + 2) > 0) --x;
    }
}

void Screen::circle(int x, int y, int radius, std::optional<int> colour) {
    const int c = useColour(colour);
    if (radius < 0 || radius > kLargestRadius) throw RunEnded::error(kIllegalFunctionCall);
    const int ry = static_cast<int>((static_cast<std::int64_t>(radius) * 213 + 128) / 256);
    if (radius == 0)
        plot(x, y, c);
    else
        plotEllipse(x, y, radius, ry, c);
    lastPoint = {x, y};
}

}  // namespace seaward
