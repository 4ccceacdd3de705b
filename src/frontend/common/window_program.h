#pragma once

#include <string>

namespace seaward {

// The game as built with its window. `seaward` itself is built without one, so a headless
// run, --version and --verify map no window library; a run that needs a window becomes this
// program, which lies beside it.
inline constexpr const char* kWindowProgram = "seaward-window";

// Replaces this process by the window program beside this executable, with the same
// arguments and environment. Returns only when that fails, with what to tell the player.
std::string becomeWindowProgram(char** argv);

}  // namespace seaward
