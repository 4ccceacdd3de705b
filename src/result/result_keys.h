#pragma once

#include <SDL.h>

#include <optional>

#include "frontend/common/settings.h"

namespace seaward {

enum class ResultAction { PlayAgain, Quit, ToggleFullscreen, Screenshot, Watch, Previous, Next };

// What a key, a gamepad button or the window does on the result screen. Alt+Enter is the
// desktop's fullscreen key, so it never plays again; a held key's repeats do nothing.
std::optional<ResultAction> resultAction(const SDL_Event& event, const WindowKeyBindings& keys);

}  // namespace seaward
