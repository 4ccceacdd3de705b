#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/screen.h"

namespace seaward::assets {

// IMAGES.MVT: the 7-byte header (0xFD, segment 0xB800, offset 0, length 0x4000), the
// whole page, and the end-of-file byte.
std::string screenImage(const Page& page);

// Packs src/sprites and src/pictures into outDir/IMAGES.MVT and outDir/MORVANTE.TXT.
// Returns the problems found; nothing is written unless there are none.
std::vector<std::string> packAssets(const std::filesystem::path& srcDir,
                                    const std::filesystem::path& outDir);

}  // namespace seaward::assets
