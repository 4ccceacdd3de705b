#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seaward::assets {

// The sizes the desktop icon is drawn in, square.
inline constexpr int kIconSizes[] = {16, 32, 64, 128, 256};

// The desktop icon, the ship on the sea in the game's colours, drawn from the sprite art in
// srcDir/sprites as outDir/NxN/seaward.png for every size. Returns the problems met.
std::vector<std::string> drawIcons(const std::filesystem::path& srcDir,
                                   const std::filesystem::path& outDir);

}  // namespace seaward::assets
