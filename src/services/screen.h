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

    // The pixels packed four to a byte as the page holds them, once for each of the four
    // pixel positions within a byte the sprite can start at, each row padded with blank
    // bytes to whole 8-byte words, so putting it is a word-wise exclusive-or. Cutting a
    // sprite packs it. The packing keeps the pixels it was made
    // from, so a sprite built or changed by hand afterwards is put pixel by pixel until it
    // is packed again, never from a stale packing.
    void pack();
    bool packed() const;
    std::array<std::vector<std::uint8_t>, 4> packedRows{};
    int packedWords = 0;  // 8-byte words a packed row spans
    std::vector<std::uint8_t> packedFrom{};
    int packedWidth = 0;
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
    int pixel(int x, int y) const {
        if (!onScreen(x, y)) return -1;
        return (page_[byteAt(x, y)] >> shiftAt(x)) & 3;
    }
    void setPixel(int x, int y, int colour) {
        if (!onScreen(x, y)) return;
        auto& byte = page_[byteAt(x, y)];
        const int shift = shiftAt(x);
        byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
    }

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
    static bool onScreen(int x, int y) {
        return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
    }
    static std::size_t byteAt(int x, int y) {
        return static_cast<std::size_t>(pageRowOffset(y) + x / 4);
    }
    static int shiftAt(int x) { return 6 - 2 * (x % 4); }

    // Takes colour (3 when absent) as the shared drawing colour; out of range ends the run.
    int useColour(std::optional<int> colour);
    // One on-screen pixel drawn and counted; off-screen ones are dropped.
    void plot(int x, int y, int colour) {
        if (!onScreen(x, y)) return;
        setPixel(x, y, colour);
        ++workPixels;
    }
    // Pixels left to right of row y, all on the screen, to one colour, counted.
    void fillSpan(int left, int right, int y, int colour);
    void xorPixels(int x, int y, const Sprite& sprite);
    void drawLine(long x1, long y1, long x2, long y2, int colour);
    void paintFrom(int x, int y, int fill, int border);
    void plotEllipse(int cx, int cy, int rx, int ry, int colour);

    Page page_;
    std::vector<Point> seeds_;  // the fill's, kept to spare an allocation per fill
};

}  // namespace seaward
