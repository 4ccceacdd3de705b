#pragma once

#include <filesystem>
#include <string>

#include "frontend/common/picture.h"

namespace seaward {

// The picture as the bytes of an RGB PNG, every pixel a block of columns x rows.
std::string encodePng(const Picture& picture, int columns, int rows);

// A screenshot is 4:3 in whole-pixel blocks: 5 by 6 is exact, 1600x1200.
inline constexpr int kScreenshotColumns = 5, kScreenshotRows = 6;
// Writes the picture as an RGB PNG, beside and renamed; throws std::runtime_error on failure.
void writePng(const std::filesystem::path& file, const Picture& picture);
// The same with every pixel a block of columns x rows.
void writePng(const std::filesystem::path& file, const Picture& picture, int columns, int rows);

}  // namespace seaward
