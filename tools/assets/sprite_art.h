#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/screen.h"

namespace seaward::assets {

// One sprite as pixel art: its name, its rectangle in the sprite picture (corners
// included) and its rows, one character per pixel.
struct SpriteArt {
    std::string name;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<std::string> rows;
    std::string source;  // file the art came from, for messages
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

// The colour a pixel character stands for: '.' or '0' black, 'c' or '1' cyan, 'm' or '2'
// magenta, 'w' or '3' white; -1 for any other character.
int pixelColour(char c);

// Reads every *.txt of dir (sorted by name). Each file holds '#' comment lines, one header
// line "sprite NAME X1 Y1 X2 Y2" and then the rows. Problems are added to errors.
std::vector<SpriteArt> readSpriteArt(const std::filesystem::path& dir,
                                     std::vector<std::string>& errors);

// The sprite picture: every sprite's pixels at its rectangle, the rest colour 0. Also
// reports rectangles off the screen or overlapping another.
Page spritePage(const std::vector<SpriteArt>& art, std::vector<std::string>& errors);

}  // namespace seaward::assets
