#include "frontend/sdl/sdl_host.h"

#include <cmath>
#include <ctime>
#include <iostream>
#include <thread>

#include "frontend/common/png_file.h"
#include "services/speaker.h"

namespace seaward {
namespace {

constexpr double kPresentsPerSecond = 60.0;

std::filesystem::path freeScreenshotName(const std::filesystem::path& dir) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path p = dir / (std::string("seaward-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(p); ++n) {
        p = dir / (std::string("seaward-") + stamp + "-" + std::to_string(n) + ".png");
    }
    return p;
}

const char* arrowKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return "4";
        case SDLK_RIGHT:
            return "6";
        case SDLK_UP:
            return "8";
        case SDLK_DOWN:
            return "2";
        default:
            return nullptr;
    }
}

}  // namespace

SdlHost::SdlHost(const WindowSettings& settings, std::ostream* record,
                 std::vector<ScriptEvent> script)
    : settings_(settings),
      video_(settings.video),
      relay_(record),
      script_(std::move(script)),
      pace_(settings.speed),
      wakeIntervalMicros_(
          static_cast<std::uint64_t>(std::llround(1e6 / kPresentsPerSecond * pace_.speed()))) {
    if (!settings.mute) audio_.emplace(settings.volume, pace_.speed());
    SDL_StartTextInput();
}

void SdlHost::sync(Machine& machine) {
    // Called after every service: the check must stay this cheap.
    if (machine.nowMicros() >= nextWakeMicros_) wake(machine);
}

void SdlHost::wake(Machine& machine) {
    const std::uint64_t now = machine.nowMicros();
    if (nextWakeMicros_ == 0) retie(now);  // the run starts: real time starts with it
    nextWakeMicros_ = now + wakeIntervalMicros_;
    handleEvents(machine);
    showIfChanged(machine);
    const auto due = pace_.realOf(now);
    const auto real = PaceClock::Clock::now();
    if (due > real) {
        std::this_thread::sleep_until(due);
    } else if (real - due > PaceClock::kMaxLag) {
        retie(now);
    }
}

void SdlHost::retie(std::uint64_t virtualMicros) {
    pace_.tie(virtualMicros, PaceClock::Clock::now());
    if (audio_) audio_->retie(pace_);
}

void SdlHost::handleEvents(Machine& machine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(machine, e);
    // Only a stick that moved speaks, so a script's position holds until the player's stick moves.
    const auto readings = controller_.readings();
    if (readings != controllerReadings_) relay_.stickMoved(readings.first, readings.second);
    controllerReadings_ = readings;
    if (paused_) pauseLoop(machine);
}

void SdlHost::handle(Machine& machine, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            throw RunEnded(Outcome::Stopped, "window closed");
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redrawWanted_ = true;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if ((key == SDLK_F11 || (alt && key == SDLK_RETURN)) && !e.key.repeat) {
                video_.toggleFullscreen();
                redrawWanted_ = true;
            } else if (key == SDLK_F12 && !e.key.repeat) {
                screenshot(machine);
            } else if (key == SDLK_PAUSE && !e.key.repeat) {
                paused_ = !paused_;
            } else if (settings_.arrowKeys && arrowKey(key) && !paused_ &&
                       !machine.keyboard().heldOff()) {
                relay_.typed(arrowKey(key)[0]);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Keys typed while the keyboard is held off never reach the type-ahead buffer.
            if (paused_ || machine.keyboard().heldOff()) break;
            for (const char* c = e.text.text; *c; ++c) relay_.typed(*c);
            break;
        default:
            if (const auto button = controller_.handle(e); button && !paused_) {
                relay_.buttonPressed(*button);
            }
            break;
    }
}

void SdlHost::showIfChanged(const Machine& machine) {
    if (!video_.visible()) {
        shownBackground_ = -1;  // shown afresh when the window comes back
        return;
    }
    const Page& page = machine.screen().page();
    const int background = machine.background();
    const int sync = machine.crtRegister(2);
    const int rows = machine.crtRegister(6);
    if (page != shownPage_ || background != shownBackground_ || sync != shownSync_ ||
        rows != shownRows_) {
        shownPage_ = page;
        shownBackground_ = background;
        shownSync_ = sync;
        shownRows_ = rows;
        video_.show(renderPicture(page, background, sync, rows));
    } else if (redrawWanted_) {
        video_.redraw();
    }
    redrawWanted_ = false;
}

void SdlHost::pauseLoop(Machine& machine) {
    if (audio_) audio_->setPaused(true);
    video_.setTitle("Seaward (paused)");
    while (paused_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) handle(machine, e);
        showIfChanged(machine);
    }
    video_.setTitle("Seaward");
    retie(machine.nowMicros());
    if (audio_) audio_->setPaused(false);
}

void SdlHost::screenshot(const Machine& machine) {
    try {
        const auto file = freeScreenshotName(settings_.screenshotDir);
        writePng(file, renderPicture(machine.screen().page(), machine.background(),
                                     machine.crtRegister(2), machine.crtRegister(6)));
        std::cout << "seaward: screenshot " << file.string() << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "seaward: " << e.what() << "\n";
    }
}

void SdlHost::beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
    while (nextScripted_ < script_.size() && script_[nextScripted_].reading < readNumber) {
        ++nextScripted_;
    }
    for (; nextScripted_ < script_.size() && script_[nextScripted_].reading == readNumber;
         ++nextScripted_) {
        const ScriptEvent& e = script_[nextScripted_];
        switch (e.kind) {
            case ScriptEvent::Kind::Key:
                relay_.typed(e.key[0]);
                break;
            case ScriptEvent::Kind::Stick:
                relay_.stickMoved(e.x, e.y);
                break;
            case ScriptEvent::Kind::Button:
                relay_.buttonPressed(e.button);
                break;
        }
    }
    relay_.deliver(machine, readNumber);
}

void SdlHost::toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) {
    if (!audio_) return;
    const auto length = static_cast<std::uint64_t>(std::llround(durationUnits * kMicrosPerUnit));
    audio_->push({startMicros, frequencyHz, startMicros + length});
}

void SdlHost::speakerSilenced(std::uint64_t atMicros) {
    if (audio_) audio_->push({atMicros, 0, atMicros});
}

void SdlHost::holdLastPicture(const Machine& machine, const char* title) {
    if (audio_) audio_->setPaused(true);
    // The picture first: whoever waits for the title sees the last picture with it.
    redrawWanted_ = true;
    showIfChanged(machine);
    video_.setTitle(title);
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) return;
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) return;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) screenshot(machine);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) video_.toggleFullscreen();
        if (e.type == SDL_WINDOWEVENT) redrawWanted_ = true;
        showIfChanged(machine);
    }
}

}  // namespace seaward
