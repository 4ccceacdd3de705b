/*
 * Draws the ship once onto a small sea picture and resamples that picture to every icon size, so
 * all sizes show the same design. The ship's rows come from the sprite art, and the drawn part is
 * measured, centred and laid over the sea before any scaling. Problems gather in one list that is
 * returned at the end. A missing ship stops the work before any folder is made, while a size that
 * cannot be written is noted and the next one is still tried.
 */
#include "icon.h"

#include <algorithm>
#include <array>

#include "rgb_png.h"
#include "sprite_art.h"

namespace seaward::assets {
namespace {

namespace fs = std::filesystem;

// The icon is pixel art of 32x32, the ship sitting on the sea; larger sizes repeat each
// pixel, 16 averages them.
constexpr int kArt = 32;
// Rows 0 to 17 are sky and rows 18 to 31 are sea; the ship's height is worked out from this row
// too.
constexpr int kSeaTop = 18;
constexpr Rgb kSky{0, 0, 0}, kSea{0, 0, 170}, kCyan{85, 255, 255}, kMagenta{255, 85, 255},
    kWhite{255, 255, 255};

std::vector<Rgb> iconArt(const SpriteArt& ship) {
    std::vector<Rgb> art(kArt * kArt, kSky);
    auto at = [&](int x, int y) -> Rgb& { return art[static_cast<std::size_t>(y * kArt + x)]; };
    for (int y = kSeaTop; y < kArt; ++y)
        for (int x = 0; x < kArt; ++x) at(x, y) = kSea;
    // Crests in two rows, the lower one offset, as the sea strip draws them.
    for (int x = 0; x < kArt; ++x) {
        if (x % 8 == 1 || x % 8 == 2) at(x, 24) = kCyan;
        if (x % 8 == 5 || x % 8 == 6) at(x, 28) = kCyan;
    }
    // The ship's drawn columns, centred, its keel a row under the waterline.
    int left = ship.width(), right = -1;
    for (const std::string& row : ship.rows)
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (pixelColour(row[static_cast<std::size_t>(x)]) > 0)
                left = std::min(left, x), right = std::max(right, x);
    // Drawn columns 2 to 27 are 26 wide, so dx is (32 - 26) / 2 - 2 = 1 and they land on 3 to 28,
    // with three columns free on each side.
    const int dx = (kArt - (right - left + 1)) / 2 - left;
    // The last row always lands on 19, the second row of sea: with 14 rows dy is 6, and row 13
    // goes to 19.
    const int dy = kSeaTop + 1 - static_cast<int>(ship.rows.size()) + 1;
    const std::array<Rgb, 4> colours{kSky, kCyan, kMagenta, kWhite};
    for (int y = 0; y < static_cast<int>(ship.rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(ship.rows[static_cast<std::size_t>(y)].size()); ++x) {
            const int c =
                pixelColour(ship.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            // Colour 0 is left out so that sky and sea show through. A ship too wide or too tall
            // is cropped at the sides and top; the bottom needs no test because the last row is
            // fixed at 19.
            if (c > 0 && x + dx >= 0 && x + dx < kArt && y + dy >= 0)
                at(x + dx, y + dy) = colours[static_cast<std::size_t>(c)];
        }
    return art;
}

// Works for enlarging and shrinking alike. At size 16, target column 5 covers art columns 10 and
// 11, so four pixels are averaged; at size 64 it covers column 2 alone and copies it.
std::vector<Rgb> scaled(const std::vector<Rgb>& art, int size) {
    std::vector<Rgb> out(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Every art pixel the target pixel covers, averaged.
            const int x0 = x * kArt / size, x1 = std::max(x0 + 1, (x + 1) * kArt / size);
            const int y0 = y * kArt / size, y1 = std::max(y0 + 1, (y + 1) * kArt / size);
            int r = 0, g = 0, b = 0, n = 0;
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u, ++n) {
                    const Rgb& p = art[static_cast<std::size_t>(v * kArt + u)];
                    r += p.r, g += p.g, b += p.b;
                }
            out[static_cast<std::size_t>(y * size + x)] =
                Rgb{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                    static_cast<std::uint8_t>(b / n)};
        }
    return out;
}

}  // namespace

std::vector<std::string> drawIcons(const fs::path& srcDir, const fs::path& outDir) {
    std::vector<std::string> problems;
    const auto art = readSpriteArt(srcDir / "sprites", problems);
    const auto ship = std::find_if(art.begin(), art.end(),
                                   [](const SpriteArt& a) { return a.name == "sprShipRight"; });
    if (ship == art.end()) {
        problems.push_back("icon: no sprShipRight in " + (srcDir / "sprites").string());
        return problems;
    }
    const std::vector<Rgb> icon = iconArt(*ship);
    for (const int size : kIconSizes) {
        const fs::path dir = outDir / (std::to_string(size) + "x" + std::to_string(size));
        // The error code is not read, because a folder that could not be made shows up as a failed
        // write just below.
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!writeRgbPng(dir / "seaward.png", size, size, scaled(icon, size)))
            problems.push_back("icon: cannot write " + (dir / "seaward.png").string());
    }
    return problems;
}

}  // namespace seaward::assets
