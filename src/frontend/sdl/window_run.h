#pragma once

#include "frontend/common/options.h"

namespace seaward {

// Plays the game in a window and returns the exit status; at the game end it starts the
// main program in this process's place.
int runWindowed(const Options& options);

}  // namespace seaward
