#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/options.h"

namespace seaward {

// The game hands the result screen, through the environment, the options a game played
// again keeps: how the window looks and sounds, and the main program. The suite's main
// program may ignore it.
inline constexpr const char* kPlayAgainVariable = "SEAWARD_PLAY_AGAIN";

std::vector<std::string> playAgainArguments(const Options& options);

// One argument a line; no argument holds a line end.
std::string joinArguments(const std::vector<std::string>& arguments);
std::vector<std::string> splitArguments(std::string_view joined);

}  // namespace seaward
