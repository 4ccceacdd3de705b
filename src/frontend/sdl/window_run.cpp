#include "frontend/sdl/window_run.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/autopilot/autopilot.h"
#include "frontend/common/end_files.h"
#include "frontend/common/key_script.h"
#include "frontend/common/run_report.h"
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

// The autopilot plays at the normal pace until the player presses a key; a demo game that
// ends plays again. Nothing of a demo reaches the disk.
std::optional<RunResult> playDemo(const Options& options, SdlHost& host) {
    for (;;) {
        MachineSettings settings = machineSettings(options);
        settings.writesDisabled = true;
        Machine machine(settings, &host);
        Game game(machine);
        Autopilot autopilot(game, options.campaigns);
        WindowRun run;
        run.demo = [&](Machine& m, std::uint64_t n) { autopilot.beforeKeyRead(m, n); };
        host.beginRun(std::move(run));
        const RunResult result = runGame(game);
        if (host.demoEnded()) return std::nullopt;
        if (host.closed()) return result;
        if (result.outcome == Outcome::Stopped || result.outcome == Outcome::Error) {
            const RunReport report = reportRun(result, game);
            writeEndFiles(options, machine, report);
            if (result.outcome == Outcome::Stopped) {
                host.holdLastPicture(machine, "Seaward (stopped: Escape or close to quit)");
            }
            return result;
        }
    }
}

RunReport play(const Options& options) {
    std::ofstream record;
    if (options.record) {
        record.open(*options.record, std::ios::binary | std::ios::trunc);
        if (!record) throw std::runtime_error("cannot write " + options.record->string());
        record << "# keys and joystick of a session in the window; replay with --headless --keys\n";
    }
    SdlHost host(windowSettings(options));
    if (options.autopilot) {
        if (auto ended = playDemo(options, host)) {
            RunReport demo;
            demo.result = *ended;
            return demo;
        }
    }
    // --keys plays a script, a recorded game say, in the window; the player may join in.
    WindowRun run;
    run.record = options.record ? &record : nullptr;
    if (options.keys) run.script = loadKeyScript(*options.keys);
    run.startCard = options.startCard && !options.keys;
    host.beginRun(std::move(run));
    Machine machine(machineSettings(options), &host);
    Game game(machine);
    const RunResult result = runGame(game);
    const RunReport report = reportRun(result, game);
    writeEndFiles(options, machine, report);
    // A run cut short by --max-reads keeps its last picture up, for a look or a screenshot.
    if (report.result.outcome == Outcome::Stopped && !host.closed()) {
        host.holdLastPicture(machine, "Seaward (stopped: Escape or close to quit)");
    }
    return report;
}

}  // namespace

RunReport runWindowed(const Options& options) {
    RunReport noDisplay;
    noDisplay.result = {Outcome::Error,
                        "no display to open a window on; --headless runs without one"};
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay;
    // Without a display SDL falls back to drawing nowhere; nobody would see the game.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        return noDisplay;
    }
    RunReport result;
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
