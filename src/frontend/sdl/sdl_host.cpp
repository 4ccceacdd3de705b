#include "frontend/sdl/sdl_host.h"

#include <cmath>
#include <ctime>
#include <iostream>
#include <thread>

#include "frontend/common/pacing.h"
#include "frontend/common/png_file.h"
#include "services/speaker.h"

namespace seaward {
namespace {

// A screenshot is 4:3 in whole-pixel blocks: 5 by 6 is exact, 1600x1200.
constexpr int kShotColumns = 5, kShotRows = 6;

std::filesystem::path freeScreenshotName(const std::filesystem::path& dir) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path p = dir / (std::string("seaward-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(p); ++n) {
        p = dir / (std::string("seaward-") + stamp + "-" + std::to_string(n) + ".png");
    }
    return p;
}

// Shift, Caps Lock and the like only change what another key makes.
bool modifierOnly(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
        case SDLK_MODE:
            return true;
        default:
            return false;
    }
}

bool fullscreenKey(const SDL_Keysym& k) {
    return k.sym == SDLK_F11 || ((k.mod & KMOD_ALT) != 0 && k.sym == SDLK_RETURN);
}

}  // namespace

std::vector<CardKey> windowKeys() {
    return {
        {"F11", "fullscreen (or Alt+Enter)"},
        {"F12", "screenshot"},
        {"Pause", "pause / go on"},
    };
}

std::optional<char> steeringKey(SDL_Scancode scancode, bool arrowKeys) {
    switch (scancode) {
        case SDL_SCANCODE_LEFT:
            return arrowKeys ? std::optional<char>('4') : std::nullopt;
        case SDL_SCANCODE_RIGHT:
            return arrowKeys ? std::optional<char>('6') : std::nullopt;
        case SDL_SCANCODE_UP:
            return arrowKeys ? std::optional<char>('8') : std::nullopt;
        case SDL_SCANCODE_DOWN:
            return arrowKeys ? std::optional<char>('2') : std::nullopt;
        case SDL_SCANCODE_KP_0:
            return '0';
        default:
            // The keypad's digits by where they sit, whatever Num Lock makes of them.
            if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
                return static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1));
            }
            return std::nullopt;
    }
}

SdlHost::SdlHost(const WindowSettings& settings)
    : settings_(settings),
      video_(settings.video),
      pace_(settings.speed),
      wakeIntervalMicros_(presentIntervalMicros(pace_.speed())) {
    if (!settings.mute) audio_.emplace(settings.volume, pace_.speed());
    SDL_StartTextInput();
}

void SdlHost::beginRun(WindowRun run) {
    run_ = std::move(run);
    relay_.emplace(run_.record);
    script_ = ScriptCursor(std::move(run_.script));
    nextWakeMicros_ = 0;
    demoEnded_ = false;
    controllerReadings_ = {100, 100};  // the new machine's stick is at rest
    overlay_ = run_.demo ? Overlay::Demo : Overlay::None;
    shown_.forget();  // a new machine: shown afresh
    video_.setTitle(run_.demo ? "Seaward (demo: press a key to play)" : "Seaward");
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

void SdlHost::stopSound(bool stopped) {
    if (audio_) audio_->setPaused(stopped);
}

void SdlHost::handleEvents(Machine& machine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(machine, e);
    // Only a stick that moved speaks, so a script's position holds until the player's stick moves.
    const auto readings = controller_.readings();
    if (readings != controllerReadings_ && !run_.demo) {
        relay_->stickMoved(readings.first, readings.second);
    }
    controllerReadings_ = readings;
    if (paused_) pauseLoop(machine);
}

bool SdlHost::handleWindowKey(const Machine& machine, const SDL_KeyboardEvent& key) {
    if (fullscreenKey(key.keysym)) {
        if (!key.repeat) video_.toggleFullscreen();
        redrawWanted_ = true;
        return true;
    }
    if (key.keysym.sym == SDLK_F12) {
        if (!key.repeat) screenshot(machine);
        return true;
    }
    return false;
}

void SdlHost::handle(Machine& machine, const SDL_Event& e) {
    const bool swallow = swallowText_;
    swallowText_ = false;
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            throw RunEnded(Outcome::Stopped, "window closed");
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redrawWanted_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
                paused_ = pausedByFocus_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && pausedByFocus_) {
                paused_ = pausedByFocus_ = false;
            }
            break;
        case SDL_KEYDOWN: {
            if (handleWindowKey(machine, e.key)) break;
            const SDL_Keysym& k = e.key.keysym;
            if (k.sym == SDLK_PAUSE) {
                if (!e.key.repeat) paused_ = !paused_;
                pausedByFocus_ = false;
                break;
            }
            if (paused_) break;
            if (run_.demo && !modifierOnly(k.sym)) {
                // The key starts a game and is not typed into it.
                demoEnded_ = true;
                swallowText_ = true;
                throw RunEnded(Outcome::Stopped, "the demo ended");
            }
            if (const auto c = steeringKey(k.scancode, settings_.arrowKeys)) {
                // The keypad's text, with Num Lock on, follows and is not typed twice.
                swallowText_ = true;
                if (!machine.keyboard().heldOff()) relay_->typed(*c);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Keys typed while the keyboard is held off never reach the type-ahead buffer.
            if (swallow || paused_ || run_.demo || machine.keyboard().heldOff()) break;
            for (const char* c = e.text.text; *c; ++c) relay_->typed(*c);
            break;
        default:
            if (const auto button = controller_.handle(e); button && !paused_) {
                if (run_.demo) {
                    demoEnded_ = true;
                    throw RunEnded(Outcome::Stopped, "the demo ended");
                }
                relay_->buttonPressed(*button);
            }
            break;
    }
}

void SdlHost::showIfChanged(const Machine& machine) {
    if (!video_.visible()) {
        shown_.forget();  // shown afresh when the window comes back
        return;
    }
    const bool any = shown_.take(machine, &changedRows_);
    if (any) {
        renderPictureRows(shown_.page(), shown_.background(), shown_.sync(), shown_.rows(),
                          changedRows_, picture_);
    }
    if (overlay_ == Overlay::None && shownOverlay_ == Overlay::None) {
        if (any) video_.show(picture_, &changedRows_);
    } else if (any || overlay_ != shownOverlay_) {
        composed_ = picture_;
        switch (overlay_) {
            case Overlay::StartCard:
                drawStartCard(composed_, gameKeys(settings_.arrowKeys), windowKeys());
                break;
            case Overlay::Paused:
                drawPaused(composed_);
                break;
            case Overlay::Demo:
                drawDemo(composed_);
                break;
            case Overlay::None:
                break;
        }
        shownOverlay_ = overlay_;
        video_.show(composed_);
    }
    if (redrawWanted_) video_.redraw();
    redrawWanted_ = false;
}

void SdlHost::pauseLoop(Machine& machine) {
    stopSound(true);
    const Overlay before = overlay_;
    overlay_ = Overlay::Paused;
    video_.setTitle("Seaward (paused)");
    showIfChanged(machine);
    while (paused_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) handle(machine, e);
        showIfChanged(machine);
    }
    overlay_ = before;
    video_.setTitle(run_.demo ? "Seaward (demo: press a key to play)" : "Seaward");
    showIfChanged(machine);
    retie(machine.nowMicros());
    stopSound(false);
}

void SdlHost::startCardLoop(Machine& machine) {
    // The game waits at its first reading with the clock stopped; the key that ends the
    // wait is not the game's.
    stopSound(true);
    overlay_ = Overlay::StartCard;
    showIfChanged(machine);
    for (bool waiting = true; waiting;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                throw RunEnded(Outcome::Stopped, "window closed");
            case SDL_WINDOWEVENT:
                redrawWanted_ = true;
                break;
            case SDL_TEXTINPUT:
                swallowText_ = false;  // what the key that ended the demo made
                break;
            case SDL_KEYDOWN:
                if (handleWindowKey(machine, e.key) || modifierOnly(e.key.keysym.sym)) break;
                swallowText_ = true;
                waiting = false;
                break;
            default:
                if (controller_.handle(e)) waiting = false;
                break;
        }
        showIfChanged(machine);
    }
    overlay_ = Overlay::None;
    showIfChanged(machine);
    retie(machine.nowMicros());
    stopSound(false);
}

void SdlHost::screenshot(const Machine& machine) {
    try {
        const auto file = freeScreenshotName(settings_.screenshotDir);
        writePng(file,
                 renderPicture(machine.screen().page(), machine.background(),
                               machine.crtRegister(2), machine.crtRegister(6)),
                 kShotColumns, kShotRows);
        std::cout << "seaward: screenshot " << file.string() << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "seaward: " << e.what() << "\n";
    }
}

void SdlHost::beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
    if (readNumber == 1 && run_.startCard) {
        run_.startCard = false;
        startCardLoop(machine);
    }
    if (run_.demo) {
        run_.demo(machine, readNumber);
        return;
    }
    while (const auto e = script_.next(readNumber)) {
        switch (e->kind) {
            case ScriptEvent::Kind::Key:
                relay_->typed(e->key[0]);
                break;
            case ScriptEvent::Kind::Stick:
                relay_->stickMoved(e->x, e->y);
                break;
            case ScriptEvent::Kind::Button:
                relay_->buttonPressed(e->button);
                break;
        }
    }
    relay_->deliver(machine, readNumber);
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
    stopSound(true);
    overlay_ = Overlay::None;
    // The picture first: whoever waits for the title sees the last picture with it.
    redrawWanted_ = true;
    showIfChanged(machine);
    video_.setTitle(title);
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) return;
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) return;
        if (e.type == SDL_KEYDOWN) handleWindowKey(machine, e.key);
        if (e.type == SDL_WINDOWEVENT) redrawWanted_ = true;
        showIfChanged(machine);
    }
}

}  // namespace seaward
