#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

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
    bool arrowKeys = false;
    std::filesystem::path screenshotDir = ".";
};

// The machine shown to a person: the page in a window, the speaker on the sound card, real
// time following the virtual clock, and the keyboard and joystick carried in at each
// keyboard reading. Closing the window ends the run at once.
class SdlHost : public Host {
  public:
    // The script's events (a recorded game, say) come before the player's own at each reading.
    SdlHost(const WindowSettings& settings, std::ostream* record,
            std::vector<ScriptEvent> script = {});

    void sync(Machine& machine) override;
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override;
    void toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) override;
    void speakerSilenced(std::uint64_t atMicros) override;

    // After the run: shows the last picture until the window is closed or Escape is pressed.
    void holdLastPicture(const Machine& machine, const char* title);

    bool closed() const { return closed_; }

  private:
    void wake(Machine& machine);
    void retie(std::uint64_t virtualMicros);
    void handleEvents(Machine& machine);
    void handle(Machine& machine, const SDL_Event& event);
    void showIfChanged(const Machine& machine);
    void pauseLoop(Machine& machine);
    void screenshot(const Machine& machine);

    WindowSettings settings_;
    Video video_;
    std::optional<SpeakerAudio> audio_;
    GameController controller_;
    InputRelay relay_;
    std::vector<ScriptEvent> script_;
    std::size_t nextScripted_ = 0;
    std::pair<int, int> controllerReadings_{100, 100};
    PaceClock pace_;
    std::uint64_t wakeIntervalMicros_;
    std::uint64_t nextWakeMicros_ = 0;
    bool paused_ = false;
    bool redrawWanted_ = false;
    bool closed_ = false;

    // What the window shows now, to present only what changed.
    Page shownPage_{};
    int shownBackground_ = -1, shownSync_ = -1, shownRows_ = -1;
};

}  // namespace seaward
