#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/common/options.h"

namespace seaward {

// What the options ask that a run would ignore, or would fail on only once a game has been
// played (a diagnostics file that cannot be written): the message to end with status 2.
std::optional<std::string> refuseOptions(const Options& options);

// A diagnostics file (--screenshot, --state, --trace, --record) that is, after following its
// links, one of the game's own files in the data folder (IMAGES.MVT, MORVANTE.TXT, DATA.TXT,
// CHK.GME, the main program): the message to end with status 2 before anything is played.
// Checked once the data folder is known.
std::optional<std::string> refuseDiagnosticsOverGameFiles(const Options& options);

// Where a path leads once every link on the way is followed, also to a file not there yet.
std::filesystem::path followedPath(const std::filesystem::path& path);

}  // namespace seaward
