#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/options.h"

namespace seaward {

// Parses the game's command line. On --help, --version or a bad value it prints what it
// must and gives the exit status to end with (0, or 2 for a bad value).
struct ParsedCommandLine {
    Options options;
    std::optional<int> exitStatus;
};
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// One option as --help shows it, for documents made from the same table (the manual page).
struct CommandLineOption {
    // Every spelling, separated by commas; a "!" marks the one that turns it off:
    // "--fullscreen,!--windowed".
    std::string_view names;
    // What the option takes, as a manual writes it ("FILE", "DIR", "N", "X"); empty for a flag.
    std::string_view value;
    std::string_view help;
};
// Every option of the game in the order --help lists them (--help and --version, which the
// parser adds itself, come first there and are not in this list).
std::vector<CommandLineOption> commandLineOptions();
// The lines --help prints above and below the options.
std::string_view commandLineSummary();
std::string commandLineFooter();

}  // namespace seaward
