#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/common/picture.h"

// What the game's window and the result window both stand on.
namespace seaward {

// SDL's video and events, when there is a display to show a window on: false, with SDL
// quit again, when there is none. One is named by DISPLAY or WAYLAND_DISPLAY, or a driver
// by SDL_VIDEODRIVER; without one SDL falls back to drawing nowhere, which no one would
// see, unless that is the driver SDL_VIDEODRIVER asked for. When there is none, why says so
// in the player's words, with what SDL made of it.
bool startVideo(std::string* why = nullptr);

// A screenshot: the picture 4:3 in whole-pixel blocks, saved in folder (by default Seaward
// in the pictures folder) and said on the terminal as "PROGRAM: screenshot FILE". Throws
// std::runtime_error when it cannot be saved.
std::filesystem::path takeScreenshot(const Picture& picture,
                                     const std::optional<std::filesystem::path>& folder,
                                     const std::string& program);

}  // namespace seaward
