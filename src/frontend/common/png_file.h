#pragma once

#include <filesystem>

#include "frontend/common/picture.h"

namespace seaward {

// Writes the picture as an RGB PNG; throws std::runtime_error on failure.
void writePng(const std::filesystem::path& file, const Picture& picture);
// The same with every pixel a block of columns x rows.
void writePng(const std::filesystem::path& file, const Picture& picture, int columns, int rows);

}  // namespace seaward
