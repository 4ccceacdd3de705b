#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/common/picture.h"

namespace seaward::assets {

// Writes a PNG and the raw page of every section screen, both strips and the cavern, and
// a contact sheet of the sprites, into outDir. Returns the problems met.
std::vector<std::string> drawAtlas(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& outDir);

// The contact sheet: the thirteen sections and the cavern as the game draws them, each
// twice enlarged and named underneath, four to a row.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};
struct SheetLayout {
    static constexpr int kColumns = 4, kScale = 2, kGap = 16, kLabel = 24;
    static constexpr int kTileWidth = kScreenWidth * kScale, kTileHeight = kScreenHeight * kScale;
    // Top-left corner of tile i (0 to 12 the sections, 13 the cavern).
    static int tileX(int i) { return kGap + (i % kColumns) * (kTileWidth + kGap); }
    static int tileY(int i) { return kGap + (i / kColumns) * (kTileHeight + kLabel + kGap); }
};
RgbImage drawContactSheet(const std::filesystem::path& dataDir);
// Writes the contact sheet as a PNG into file. Returns the problems met.
std::vector<std::string> writeContactSheet(const std::filesystem::path& dataDir,
                                           const std::filesystem::path& file);

}  // namespace seaward::assets
