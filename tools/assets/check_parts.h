#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "screens.h"

namespace seaward::assets {

using Findings = std::vector<std::string>;

// A message in parts, without the temporaries GCC's -Wrestrict misreads under
// _FORTIFY_SOURCE.
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}
inline std::string num(int n) {
    return std::to_string(n);
}

// The probe colours of the ship, the diver, the torpedo, the target and the bomb in the
// sprites as start-up cut them, and rectangles that do not overlap.
void checkSprites(const GameRig& rig, Findings& out);

// Every picture draws the same whatever ran before it; MORVANTE.TXT holds all sixteen.
void checkPictures(const std::filesystem::path& dataDir, Findings& out);

// Fills, placements, open water, crossing, ramming and edges of the thirteen sections.
void checkSea(const std::filesystem::path& dataDir, Findings& out);

// The cavern: open start, reachable target zones, walls that hold the diver.
void checkCavern(const std::filesystem::path& dataDir, Findings& out);

}  // namespace seaward::assets
