#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace seaward {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kPageBytes = 16384;

using Page = std::array<std::uint8_t, kPageBytes>;

// A rectangle of 2-bit pixels cut from the screen, row by row.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Offset of pixel row y in the interleaved page.
inline constexpr int pageRowOffset(int y) {
    return (y % 2) * 8192 + (y / 2) * 80;
}

// The 320x200 four-colour page with the drawing state the machine keeps:
// the last point, one drawing colour shared by every call, and the DRAW scale and angle.
// Every service throws RunEnded ("Illegal function call") where the machine does.
class Screen {
  public:
    Screen() { page_.fill(0); }

    const Page& page() const { return page_; }
    Page& page() { return page_; }

    // Raw pixel access, no drawing state touched; off-screen reads give -1, writes are dropped.
    int pixel(int x, int y) const;
    void setPixel(int x, int y, int colour);

    void setPoint(int x, int y, std::optional<int> colour = std::nullopt);
    void line(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
    void filledBox(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
    void circle(int x, int y, int radius, std::optional<int> colour = std::nullopt);
    void paint(int x, int y, int fill, std::optional<int> border = std::nullopt);
    int pointColour(int x, int y) const { return pixel(x, y); }
    Sprite getSprite(int x1, int y1, int x2, int y2);
    void putSprite(int x, int y, const Sprite& sprite);
    void drawScript(std::string_view script);
    // Pixels to colour 0 and the DRAW state back to its start; the text cursor is Text's.
    void clear();

    Point lastPoint{160, 100};
    int drawColour = 3;
    int drawScale = 4;
    int drawAngle = 0;

    // Pixels written or read by the services since construction; the machine charges time by it.
    std::uint64_t workPixels = 0;

  private:
    // Takes colour (3 when absent) as the shared drawing colour; out of range ends the run.
    int useColour(std::optional<int> colour);
    // One on-screen pixel drawn and counted; off-screen ones are dropped.
    void plot(int x, int y, int colour);
    void drawLine(long x1, long y1, long x2, long y2, int colour);
    void paintFrom(int x, int y, int fill, int border);
    void plotEllipse(int cx, int cy, int rx, int ry, int colour);

    Page page_;
};

}  // namespace seaward
