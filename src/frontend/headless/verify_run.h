#pragma once

#include <filesystem>
#include <string>

namespace seaward {

// What checking a replay found: the one JSON line to print, the exit status (0 the claim
// holds, 1 it does not, 2 the file is no replay or was played on other assets) and, for
// status 2, the reason in words.
struct Verification {
    int exitStatus = 2;
    std::string json;
    std::string problem;
};

// Plays the replay headless on the folder's two asset files, writing nothing anywhere the
// player keeps files, and sets what it reached against what its header claims.
Verification verifyReplay(const std::filesystem::path& file, const std::filesystem::path& dataDir);

}  // namespace seaward
