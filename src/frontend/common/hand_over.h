#pragma once

#include <filesystem>
#include <string>

namespace seaward {

// Replaces this process with the main program, started in the data folder (where it finds
// DATA.TXT and CHK.GME), without a shell. Returns only when it could not be started, with
// a message that names the program and says why.
std::string startMainProgram(const std::filesystem::path& program,
                             const std::filesystem::path& dataDir);

}  // namespace seaward
