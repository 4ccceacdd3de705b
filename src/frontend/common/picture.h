#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "services/screen.h"

namespace seaward {

struct Rgb {
    std::uint8_t r, g, b;
};

// The sixteen colours colour 0 may show; 1 to 3 are cyan, magenta and white.
const std::array<Rgb, 16>& backgroundPalette();

// What the display shows: 320x200 RGB from the page through the palette and the CRT state.
// Register 2 = 0 loses the picture, 44 and 46 shift it a character cell; register 6 = 16
// shows only the top 32 scan lines, the rest in the border colour.
struct Picture {
    std::vector<Rgb> pixels;  // kScreenWidth * kScreenHeight
};
Picture renderPicture(const Page& page, int background, int crtSync, int crtRows);
// Renders again only the rows marked, where the page changed; the CRT state and the
// background are those the picture was rendered with.
void renderPictureRows(const Page& page, int background, int crtSync, int crtRows,
                       const std::vector<bool>& rows, Picture& picture);

}  // namespace seaward
