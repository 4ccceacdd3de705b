#include "frontend/sdl/window_run.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/common/key_script.h"
#include "frontend/common/end_files.h"
#include "frontend/sdl/sdl_host.h"
#include "game/game.h"

namespace seaward {
namespace {

WindowSettings windowSettings(const Options& o) {
    WindowSettings w;
    w.video.scale = o.scale;
    w.video.integerScale = o.integerScale;
    w.video.fullscreen = o.fullscreen;
    w.speed = o.speed;
    w.volume = o.volume;
    w.mute = o.mute;
    w.arrowKeys = o.arrowKeys;
    w.screenshotDir = o.dataDir;
    return w;
}

RunResult play(const Options& options) {
    std::ofstream record;
    if (options.record) {
        record.open(*options.record, std::ios::binary | std::ios::trunc);
        if (!record) throw std::runtime_error("cannot write " + options.record->string());
        record << "# keys and joystick of a session in the window; replay with --headless --keys\n";
    }
    // --keys plays a script, a recorded game say, in the window; the player may join in.
    SdlHost host(windowSettings(options), options.record ? &record : nullptr,
                 options.keys ? loadKeyScript(*options.keys) : std::vector<ScriptEvent>{});
    Machine machine(machineSettings(options), &host);
    Game game(machine);
    const RunResult result = runGame(game);
    const RunReport run = reportRun(result, game);
    writeEndFiles(options, machine, run);
    // A run cut short by --max-reads keeps its last picture up, for a look or a screenshot.
    if (run.result.outcome == Outcome::Stopped && !host.closed()) {
        host.holdLastPicture(machine, "Seaward (stopped: Escape or close to quit)");
    }
    return run.result;
}

}  // namespace

RunResult runWindowed(const Options& options) {
    const RunResult noDisplay{Outcome::Error,
                              "no display to open a window on; --headless runs without one"};
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay;
    // Without a display SDL falls back to drawing nowhere; nobody would see the game.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        return noDisplay;
    }
    RunResult result;
    try {
        result = play(options);
    } catch (...) {
        SDL_Quit();
        throw;
    }
    // The window goes before the main program takes the process over.
    SDL_Quit();
    return result;
}

}  // namespace seaward
