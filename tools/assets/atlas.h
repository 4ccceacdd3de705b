#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seaward::assets {

// Writes a PNG and the raw page of every section screen, both strips and the cavern, and
// a contact sheet of the sprites, into outDir. Returns the problems met.
std::vector<std::string> drawAtlas(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& outDir);

}  // namespace seaward::assets
