#pragma once

#include <filesystem>

namespace seaward {

// Replaces this process with the main program, started in the data folder (where it finds
// DATA.TXT and CHK.GME), without a shell. Returns only on failure, with the exit status.
int startMainProgram(const std::filesystem::path& program, const std::filesystem::path& dataDir);

}  // namespace seaward
