#pragma once

#include <optional>
#include <string>

#include "frontend/common/options.h"

namespace seaward {

// Parses the game's command line. On --help, --version or a bad value it prints what it
// must and gives the exit status to end with (0, or 2 for a bad value).
struct ParsedCommandLine {
    Options options;
    std::optional<int> exitStatus;
};
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace seaward
