#pragma once

#include <SDL.h>

namespace seaward {

// Whether a window manager looks after the window (and so makes it fill the screen when
// asked). Only an X display can lack one; every other desktop answers yes.
bool windowManagerRuns(SDL_Window* window);

}  // namespace seaward
