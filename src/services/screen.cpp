#include "services/screen.h"

#include "services/run_end.h"

namespace seaward {

int Screen::pixel(int x, int y) const {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
    const int shift = 6 - 2 * (x % 4);
    return (page_[static_cast<std::size_t>(pageRowOffset(y) + x / 4)] >> shift) & 3;
}

void Screen::setPixel(int x, int y, int colour) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    const int shift = 6 - 2 * (x % 4);
    auto& byte = page_[static_cast<std::size_t>(pageRowOffset(y) + x / 4)];
    byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

// Drawing services below are filled in with the primitives.
void Screen::setPoint(int x, int y, std::optional<int> colour) {
    if (colour) drawColour = *colour; else drawColour = 3;
    setPixel(x, y, drawColour);
    lastPoint = {x, y};
    ++workPixels;
}
void Screen::line(int, int, int, int, std::optional<int>) {}
void Screen::filledBox(int, int, int, int, std::optional<int>) {}
void Screen::circle(int, int, int, std::optional<int>) {}
void Screen::paint(int, int, int, std::optional<int>) {}
Sprite Screen::getSprite(int x1, int y1, int x2, int y2) {
    Sprite s;
    s.width = x2 - x1 + 1;
    s.height = y2 - y1 + 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) s.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    return s;
}
void Screen::putSprite(int x, int y, const Sprite& sprite) {
    if (x < 0 || y < 0 || x + sprite.width > kScreenWidth || y + sprite.height > kScreenHeight)
        throw RunEnded::error(kIllegalFunctionCall);
    for (int j = 0; j < sprite.height; ++j)
        for (int i = 0; i < sprite.width; ++i)
            setPixel(x + i, y + j, pixel(x + i, y + j) ^ sprite.at(i, j));
}
void Screen::clear() {
    page_.fill(0);
    lastPoint = {160, 100};
    drawColour = 3;
    drawScale = 4;
    drawAngle = 0;
}

}  // namespace seaward
