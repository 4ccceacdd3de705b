#pragma once

#include <filesystem>
#include <string>

#include "frontend/common/replay_header.h"
#include "frontend/common/run_report.h"

namespace seaward {

// The two asset files' bytes and digests as a folder holds them.
struct GameAssets {
    std::string images, pictures;
    std::string imagesSha256, picturesSha256;
};
// Throws std::invalid_argument naming the file that cannot be read.
GameAssets readGameAssets(const std::filesystem::path& dataDir);

// The header of a replay of this run, played on the folder's assets. An asset that cannot
// be read gives no header: the keys still replay.
std::string replayHeaderFor(const std::filesystem::path& dataDir, const RunReport& run);

}  // namespace seaward
