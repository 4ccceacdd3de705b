#pragma once

// The golden runs of tests/data/golden and what comparing with them takes.

#include <filesystem>
#include <string>
#include <vector>

#include "services/screen.h"

namespace seaward::golden {

std::filesystem::path goldenDir();
// The packed IMAGES.MVT and MORVANTE.TXT the golden runs were made with, kept as they were
// while the game's own assets move on.
std::filesystem::path goldenAssetsDir();

// The whole file; throws std::runtime_error when it cannot be read.
std::string readBytes(const std::filesystem::path& file);
Page readPage(const std::filesystem::path& file);

// Empty when goldenAssetsDir() holds the assets the golden runs were made with; otherwise a
// message saying which file differs or is missing.
std::string assetsMismatch();

// Text cells (rows and columns from 1, as locate counts) a page comparison leaves out.
struct TextCells {
    int row = 25;
    int firstColumn = 1;
    int lastColumn = 40;
};

// The first pixel, row by row, where the pages differ outside the cells, as
// "pixel (x, y) is C, the golden page has G"; empty when they agree.
std::string firstPixelDifference(const Page& page, const Page& goldenPage,
                                 const std::vector<TextCells>& skipped);

}  // namespace seaward::golden
