#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seaward::assets {

// Proves what the game needs of IMAGES.MVT and MORVANTE.TXT in dataDir, on the screens
// the game's own steps build. One line per finding; none when everything holds.
std::vector<std::string> checkAssets(const std::filesystem::path& dataDir);

}  // namespace seaward::assets
