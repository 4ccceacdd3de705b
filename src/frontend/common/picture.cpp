/*
 * Turns the game's page of two-bit pixels into RGB, as a tube with the given background and CRT
 * settings would show it. renderPictureRows redraws just the flagged rows of a picture the caller
 * keeps, and renderPicture flags them all on a new one.
 */
#include "frontend/common/picture.h"

#include <algorithm>

#include "services/machine.h"

namespace seaward {

// Indexed by colour number: 1 adds blue, 2 green, 4 red, and 8 brightens. Entry 6 breaks the
// pattern with its green halved, which makes brown.
const std::array<Rgb, 16>& backgroundPalette() {
    static const std::array<Rgb, 16> palette{{
        {0, 0, 0},
        {0, 0, 170},
        {0, 170, 0},
        {0, 170, 170},
        {170, 0, 0},
        {170, 0, 170},
        {170, 85, 0},
        {170, 170, 170},
        {85, 85, 85},
        {85, 85, 255},
        {85, 255, 85},
        {85, 255, 255},
        {255, 85, 85},
        {255, 85, 255},
        {255, 255, 85},
        {255, 255, 255},
    }};
    return palette;
}

// rows needs an entry for every screen row. Rows not flagged keep their pixels, so they must hold
// an earlier drawing.
void renderPictureRows(const Page& page, int background, int crtSync, int crtRows,
                       const std::vector<bool>& rows, Picture& picture) {
    const Rgb bg = backgroundPalette()[static_cast<std::size_t>(background & 15)];
    const std::array<Rgb, 4> colours{bg, Rgb{85, 255, 255}, Rgb{255, 85, 255}, Rgb{255, 255, 255}};
    picture.pixels.resize(kScreenWidth * kScreenHeight);
    // An earlier sync moves the picture right on the tube, a later one left.
    const int shift = (kCrtNormalSync - crtSync) * 8;
    // A CRT row covers two screen rows, so 90 shows 180 and leaves the rest in the background
    // colour.
    const int shownRows = crtRows >= 100 ? kScreenHeight : crtRows * 2;
    for (int y = 0; y < kScreenHeight; ++y) {
        if (!rows[static_cast<std::size_t>(y)]) continue;
        Rgb* to = &picture.pixels[static_cast<std::size_t>(y * kScreenWidth)];
        // No horizontal sync: nothing viewable.
        std::fill(to, to + kScreenWidth, crtSync == 0 ? Rgb{0, 0, 0} : bg);
        if (crtSync == 0 || y >= shownRows) continue;
        const std::uint8_t* row = &page[static_cast<std::size_t>(pageRowOffset(y))];
        // The shift is whole character cells, so each byte's four pixels stay together.
        for (int b = 0; b < kScreenWidth / 4; ++b) {
            const int x = 4 * b + shift;
            // x is a multiple of 4, so testing the first pixel covers all four; bytes shifted off
            // either side are dropped.
            if (x < 0 || x >= kScreenWidth) continue;
            const std::uint8_t v = row[b];
            // The highest two bits are the leftmost pixel: 0x1B gives background, cyan, magenta,
            // white.
            to[x] = colours[v >> 6];
            to[x + 1] = colours[(v >> 4) & 3];
            to[x + 2] = colours[(v >> 2) & 3];
            to[x + 3] = colours[v & 3];
        }
    }
}

Picture renderPicture(const Page& page, int background, int crtSync, int crtRows) {
    Picture out;
    renderPictureRows(page, background, crtSync, crtRows, std::vector<bool>(kScreenHeight, true),
                      out);
    return out;
}

}  // namespace seaward
