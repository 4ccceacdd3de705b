/*
 * Starts SDL's video or puts into words why no window can be shown, and saves screenshots.
 * startVideo works out its explanation from the environment before it starts SDL, then adds what
 * SDL reports. A driver that draws nowhere counts as a failure unless it was asked for by name.
 */
#include "frontend/sdl/sdl_base.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "frontend/common/pictures_folder.h"
#include "frontend/common/png_file.h"
#include "frontend/sdl/x11_errors.h"

namespace seaward {

bool startVideo(std::string* why) {
    // A variable set to nothing counts as not set.
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    // Returns false so that each failure can be told and returned in one statement; why may be
    // null.
    const auto say = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // x and wayland may be null, and are put into the text only after named has found them set.
    const std::string tried =
        named("DISPLAY") ? std::string("the display ") + x + " could not be opened"
        : named("WAYLAND_DISPLAY")
            ? std::string("the Wayland display ") + wayland + " could not be opened"
            : std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Looking for a display where none is named only gets the desktop libraries' complaints.
    if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY"))
        return say(tried);
    // Before SDL starts: it puts back the handler it found when it quits, and the last
    // errors are read as it closes its connections.
    forgiveLateWakeUps();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string sdl = SDL_GetError();
        return say(sdl.empty() ? tried : tried + "; SDL says: " + sdl);
    }
    const char* current = SDL_GetCurrentVideoDriver();
    // Copied, as the name is still needed for the message after SDL_Quit.
    const std::string driver = current ? current : "";
    // With SDL_VIDEODRIVER=dummy the dummy driver passes. With only a DISPLAY that does not open,
    // the same driver is a fallback and is refused.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        return say(tried + "; SDL has only its " + driver + " driver, which shows nothing");
    }
    return true;
}

std::filesystem::path takeScreenshot(const Picture& picture,
                                     const std::optional<std::filesystem::path>& folder,
                                     const std::string& program) {
    const auto file = saveScreenshot(screenshotFolder(folder),
                                     encodePng(picture, kScreenshotColumns, kScreenshotRows));
    std::cout << program << ": screenshot " << file.string() << std::endl;
    return file;
}

}  // namespace seaward
