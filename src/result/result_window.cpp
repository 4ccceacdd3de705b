#include "result/result_window.h"

#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "frontend/common/kept_settings.h"
#include "frontend/common/picture.h"
#include "frontend/common/settings.h"
#include "frontend/sdl/game_controller.h"
#include "frontend/sdl/sdl_base.h"
#include "frontend/sdl/video.h"
#include "result/result_keys.h"
#include "services/machine.h"

namespace seaward {
namespace {

// With a gamepad SDL cannot sleep until an event, so it is looked at this often.
constexpr Uint32 kPadPollMillis = 20;
// While a replay plays, this often the window answers the desktop and looks for its end.
constexpr Uint32 kWatchPollMillis = 50;
// Without one, now and then all the same, so that a pad plugged in is noticed.
constexpr int kIdleWaitMillis = 500;

void say(const std::string& message) {
    std::cerr << "seaward-result: " << message << "\n";
}

class Window {
  public:
    Window(const ResultScreenParts& parts, const ResultLook& look, KeptSettings& kept)
        : parts_(parts), kept_(kept), now_(resultSettings(look, kept.kept())), video_(now_) {
        video_.setTitle("Seaward: game over");
        show();
    }

    std::optional<ResultChoice> handle(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_SHOWN)) {
            video_.redraw();
            return std::nullopt;
        }
        const auto action = resultAction(event, now_.keys);
        if (!action) return std::nullopt;
        switch (*action) {
            case ResultAction::PlayAgain:
                return ResultChoice::PlayAgain;
            case ResultAction::Quit:
                return ResultChoice::Quit;
            case ResultAction::ToggleFullscreen:
                video_.toggleFullscreen();
                now_.fullscreen = isFullscreen();
                kept_.change(WindowSetting::Fullscreen, now_);
                break;
            case ResultAction::Screenshot:
                screenshot();
                break;
            case ResultAction::Watch:
                watch();
                break;
            case ResultAction::Previous:
            case ResultAction::Next:
                select(*action == ResultAction::Next ? 1 : -1);
                break;
        }
        return std::nullopt;
    }

    bool isFullscreen() const { return video_.fullscreen(); }

    // Where the window is out of fullscreen, for the next game to open there.
    void keepPlacement() { kept_.place(video_.windowedPlace()); }

  private:
    void show() {
        picture_ = renderPicture(parts_.page(selected_), parts_.background, kCrtNormalSync,
                                 kCrtNormalRows);
        video_.show(picture_);
    }

    void select(int step) {
        if (parts_.replays.empty()) return;
        selected_ = stepChoice(selected_, step, parts_.replays.size());
        show();
    }

    void screenshot() {
        try {
            takeScreenshot(picture_, std::nullopt, "seaward-result");
        } catch (const std::exception& e) {
            say(e.what());
        }
    }

    void watch() {
        if (parts_.replays.empty() || !parts_.watch) return;
        const pid_t pid = parts_.watch(parts_.replays[selected_], isFullscreen());
        // This window goes on answering the desktop meanwhile; what was pressed in it was
        // meant for the replay.
        int status = 0;
        // With WNOHANG waitpid gives 0 while the replay runs; its pid, once it has ended and been
        // reaped, or -1 on an error both end the loop. A pid of -1 from watch must skip the call,
        // since waitpid would take it as any child.
        while (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_Delay(kWatchPollMillis);
        }
        // Events that came in during the last delay go too. Requests to redraw may have been among
        // those thrown away, so the window is drawn again.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        video_.redraw();
    }

    const ResultScreenParts& parts_;
    KeptSettings& kept_;
    Settings now_;
    Video video_;
    Picture picture_;
    std::size_t selected_ = 0;
};

}  // namespace

ResultLook lookFromArguments(const std::vector<std::string>& args) {
    // Only what the game hands over says yes: a flag absent leaves the kept setting.
    ResultLook look;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--fullscreen") look.fullscreen = true;
        if (args[i] == "--integer-scale") look.integerScale = true;
        if (args[i] == "--scale" && i + 1 < args.size()) {
            const int scale = std::atoi(args[i + 1].c_str());
            if (scale > 0 && scale <= 16) look.scale = scale;
        }
    }
    return look;
}

Settings resultSettings(const ResultLook& look, const Settings& kept) {
    return withOverrides(kept, look);
}

std::size_t stepChoice(std::size_t selected, int step, std::size_t count) {
    if (count == 0) return 0;
    const auto n = static_cast<long long>(count);
    // Adding n keeps a step of -1 from going below zero: with 3 rows, 0 - 1 + 3 is 2, the last
    // row, and 2 + 1 + 3 is 6, which comes round to 0. The sum is signed because size_t cannot
    // hold a negative step.
    return static_cast<std::size_t>((static_cast<long long>(selected) + step + n) % n);
}

std::optional<ResultOutcome> showResultWindow(const ResultScreenParts& parts,
                                              const ResultLook& look) {
    if (!startVideo()) return std::nullopt;
    std::optional<ResultOutcome> outcome;
    try {
        // The gamepad is a help, not a need: without it the keys still answer.
        GameController pad;
        KeptSettings kept("seaward-result");
        Window window(parts, look, kept);
        std::optional<ResultChoice> choice;
        while (!choice) {
            SDL_Event event;
            bool got = false;
            if (!pad.connected()) {
                got = SDL_WaitEventTimeout(&event, kIdleWaitMillis) != 0;
            } else if (!(got = SDL_PollEvent(&event) != 0)) {
                SDL_Delay(kPadPollMillis);
            }
            if (!got) continue;
            pad.handle(event);
            choice = window.handle(event);
        }
        window.keepPlacement();
        outcome = ResultOutcome{*choice, window.isFullscreen()};
    } catch (const std::exception& e) {
        say(e.what());
    }
    SDL_Quit();
    return outcome;
}

}  // namespace seaward
