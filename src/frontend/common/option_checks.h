#pragma once

#include <optional>
#include <string>

#include "frontend/common/options.h"

namespace seaward {

// What the options ask that a run would ignore, or would fail on only once a game has been
// played (a diagnostics file that cannot be written): the message to end with status 2.
std::optional<std::string> refuseOptions(const Options& options);

}  // namespace seaward
