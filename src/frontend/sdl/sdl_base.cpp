#include "frontend/sdl/sdl_base.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "frontend/common/pictures_folder.h"
#include "frontend/common/png_file.h"

namespace seaward {

bool startVideo() {
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Looking for a display where none is named only gets the desktop libraries' complaints.
    if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        return false;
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
