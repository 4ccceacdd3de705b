#pragma once

#include <string>

#include "frontend/common/options.h"
#include "frontend/common/run_report.h"
#include "game/game.h"

namespace seaward {

// Plays the game in a window and closes it again; the caller ends the program as the run
// ended (the hand-over starts the main program). No display is an Error outcome. The
// window's options the player changed with its keys are changed in options too, so that a
// game played again starts as this one ended.
RunReport runWindowed(Options& options);

// What keeps the game from starting at all, in a message box of the desktop's own, until
// the player has read it; nothing where there is no display.
void showStartProblem(const std::string& text);

}  // namespace seaward
