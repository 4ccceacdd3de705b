#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/common/overlay.h"
#include "frontend/common/shown_screen.h"
#include "frontend/sdl/game_controller.h"
#include "frontend/sdl/input_relay.h"
#include "frontend/sdl/pace_clock.h"
#include "frontend/sdl/speaker_audio.h"
#include "frontend/sdl/video.h"
#include "services/machine.h"

namespace seaward {

struct WindowSettings {
    VideoSettings video;
    double speed = 1.0;
    int volume = 60;
    bool mute = false;
    bool arrowKeys = true;
    std::filesystem::path screenshotDir = ".";
};

// The keys the window keeps for itself, as the start card lists them.
std::vector<CardKey> windowKeys();

// What a key of the window types for the game, beside the text it makes: the arrow keys (when
// they steer) and the keypad's digits, with Num Lock on or off.
std::optional<char> steeringKey(SDL_Scancode scancode, bool arrowKeys);

// What one run in the window is: a game (its keys recorded, a script played into it, the
// start card first) or the demo (the autopilot types; any key of the player ends it).
struct WindowRun {
    std::ostream* record = nullptr;
    KeyScript script;
    bool startCard = false;
    std::function<void(Machine&, std::uint64_t)> demo;
};

// The machine shown to a person: the page in a window, the speaker on the sound card, real
// time following the virtual clock, and the keyboard and joystick carried in at each
// keyboard reading. Closing the window ends the run at once.
class SdlHost : public Host {
  public:
    explicit SdlHost(const WindowSettings& settings);

    // Before every run, each on a machine of its own from start-up.
    void beginRun(WindowRun run);

    void sync(Machine& machine) override;
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override;
    void toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) override;
    void speakerSilenced(std::uint64_t atMicros) override;

    // After the run: shows the last picture until the window is closed or Escape is pressed.
    void holdLastPicture(const Machine& machine, const char* title);

    bool closed() const { return closed_; }
    // The player pressed a key during the demo: a real game follows.
    bool demoEnded() const { return demoEnded_; }

  private:
    enum class Overlay { None, StartCard, Paused, Demo };

    void wake(Machine& machine);
    void retie(std::uint64_t virtualMicros);
    void handleEvents(Machine& machine);
    void handle(Machine& machine, const SDL_Event& event);
    bool handleWindowKey(const Machine& machine, const SDL_KeyboardEvent& key);
    void showIfChanged(const Machine& machine);
    void pauseLoop(Machine& machine);
    void startCardLoop(Machine& machine);
    void stopSound(bool stopped);
    void screenshot(const Machine& machine);

    WindowSettings settings_;
    Video video_;
    std::optional<SpeakerAudio> audio_;
    GameController controller_;
    std::optional<InputRelay> relay_;
    WindowRun run_;
    ScriptCursor script_;
    std::pair<int, int> controllerReadings_{100, 100};
    PaceClock pace_;
    std::uint64_t wakeIntervalMicros_;
    std::uint64_t nextWakeMicros_ = 0;
    bool paused_ = false;
    bool pausedByFocus_ = false;
    bool demoEnded_ = false;
    bool redrawWanted_ = false;
    bool closed_ = false;
    // The text a key just handled makes comes next and is not typed again.
    bool swallowText_ = false;
    Overlay overlay_ = Overlay::None;

    // What the window shows now, to draw only what changed.
    ShownScreen shown_;
    std::vector<bool> changedRows_;
    Overlay shownOverlay_ = Overlay::None;
    Picture picture_;   // the page as the display shows it
    Picture composed_;  // with the overlay
};

}  // namespace seaward
