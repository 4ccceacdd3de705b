#pragma once

#include <filesystem>
#include <vector>

#include "frontend/common/picture.h"

namespace seaward::assets {

// An RGB image of any size; the screens' writer only knows the 320x200 screen.
bool writeRgbPng(const std::filesystem::path& file, int width, int height,
                 const std::vector<Rgb>& pixels);

}  // namespace seaward::assets
