#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/common/input_relay.h"
#include "frontend/common/key_script.h"
#include "frontend/common/overlay.h"
#include "frontend/common/pace_clock.h"
#include "frontend/common/settings.h"
#include "frontend/common/shown_screen.h"
#include "frontend/sdl/game_controller.h"
#include "frontend/sdl/speaker_audio.h"
#include "frontend/sdl/video.h"
#include "frontend/sdl/window_keys.h"
#include "services/machine.h"

namespace seaward {

// What a window opens with: the player's settings for this run and what only the command
// line gives.
struct WindowStart {
    Settings settings;
    double speed = 1.0;
    // Where F12 saves; by default Seaward in the pictures folder.
    std::optional<std::filesystem::path> screenshotDir;
    // Shown over the first picture: what went wrong with the settings file, say.
    std::string notice;
    // Shown in a box over the first pictures for a while, or until a key: the same at length.
    std::string message;
};

// A setting the player changed with a window key, to be kept: which, and all of them now.
// Gives whether the change is kept: false when the settings file cannot take it.
using SettingChanged = std::function<bool(WindowSetting, const Settings&)>;

// What one run in the window is: a game (its keys recorded, a script played into it, the
// start card first) or the demo (the autopilot types; any key of the player ends it).
struct WindowRun {
    std::ostream* record = nullptr;
    std::ostream* keep = nullptr;  // a second copy of the recording: the player's replay
    KeyScript script;
    bool startCard = false;
    std::function<void(Machine&, std::uint64_t)> demo;
    // The script is a recorded game to watch: the player's keys and stick do not play.
    bool replay = false;
    // A practice: under PRACTICE, Backspace asks for a rewind, Esc ends it; what reaches the
    // machine is handed to the practice to keep.
    bool practice = false;
    std::vector<ScriptEvent>* delivered = nullptr;
};

// The machine shown to a person: the page in a window, the speaker on the sound card, real
// time following the virtual clock, and the keyboard and joystick carried in at each
// keyboard reading. Closing the window ends the run at once.
class SdlHost : public Host {
  public:
    explicit SdlHost(const WindowStart& start, SettingChanged changed = {});

    // Before every run, each on a machine of its own from start-up.
    void beginRun(WindowRun run);

    void sync(Machine& machine) override;
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override;
    void toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) override;
    void speakerSilenced(std::uint64_t atMicros) override;
    // Said in the window, which stays alive meanwhile; a second close quits the wait, and
    // the game is not kept.
    LockWait folderLockWait(Machine& machine) override;

    // After the run: shows the last picture until the window is closed or Escape is pressed
    // (any key, with anyKey).
    void holdLastPicture(Machine& machine, const char* title, bool anyKey = false);
    // The same with a message over it that stays, until Escape or the window is closed.
    void holdWithMessage(Machine& machine, const char* title, std::string text);

    bool closed() const { return closed_; }
    bool practiceChosen() const { return practiceChosen_; }
    // Backspace was pressed in a practice since this was last asked.
    bool takeRewind() { return std::exchange(rewindAsked_, false); }
    // A practice went back: the next picture is drawn afresh and real time ties on anew.
    void rewound();
    // The player pressed a key during the demo (a real game follows) or the replay.
    bool demoEnded() const { return demoEnded_; }
    const Settings& settings() const { return settings_; }
    bool fullscreen() const { return video_.fullscreen(); }
    WindowPlacement windowedPlace() const { return video_.windowedPlace(); }

  private:
    enum class Overlay { None, StartCard, Help, Paused, Demo, Replay, Practice };

    void wake(Machine& machine);
    void retie(std::uint64_t virtualMicros);
    void retieSound();
    void handleEvents(Machine& machine);
    void handle(Machine& machine, const SDL_Event& event);
    // A window key other than pause: done, and true.
    bool handleWindowKey(Machine& machine, const SDL_KeyboardEvent& key);
    void perform(Machine& machine, WindowAction action, bool repeat);
    void notice(std::string text);
    void message(std::string text, std::chrono::steady_clock::duration shown);
    void showIfChanged(const Machine& machine);
    void pauseLoop(Machine& machine);
    void startCardLoop(Machine& machine);
    void helpLoop(Machine& machine);
    // Waits, with the clock stopped, for a key that is not the window's; gives up on close.
    void waitForAnyKey(Machine& machine);
    void stopSound(bool stopped);
    void applySound();
    void screenshot(const Machine& machine);
    const char* runTitle() const;
    void waitForFolder(Machine& machine, std::chrono::milliseconds step);

    Settings settings_;
    std::optional<std::filesystem::path> screenshotDir_;
    SettingChanged changed_;
    WindowKeyTable keyTable_;
    GameKeyTable gameKeyTable_;
    Video video_;
    std::optional<SpeakerAudio> audio_;
    GameController controller_;
    std::optional<InputRelay> relay_;
    WindowRun run_;
    std::pair<int, int> controllerReadings_{kStickRest, kStickRest};
    Pacer pace_;
    bool paused_ = false;
    bool pausedByFocus_ = false;
    bool demoEnded_ = false;
    // The start card is up before the first reading: the first key answers it.
    bool cardWaiting_ = false;
    bool redrawWanted_ = false;
    bool closed_ = false;
    bool practiceChosen_ = false;
    bool rewindAsked_ = false;
    // The text a key just handled makes comes next and is not typed again.
    bool swallowText_ = false;
    Overlay overlay_ = Overlay::None;
    std::string notice_;
    std::chrono::steady_clock::time_point noticeUntil_{};
    // A box of lines in the middle: what went wrong, what it means and what to do. A key
    // takes it away, unless it stays (the game's end that could not be saved).
    std::string message_;
    std::chrono::steady_clock::time_point messageUntil_{};
    bool messageStays_ = false;
    // Whether a window key's change is written to the settings file.
    bool settingsKept_ = true;
    std::string shownMessage_;
    // What a wait for the folder's lock said, and whether the window was closed once since.
    std::string folderWait_;
    bool folderCloseAsked_ = false;

    // What the window shows now, to draw only what changed.
    ShownScreen shown_;
    std::vector<bool> changedRows_;
    Overlay shownOverlay_ = Overlay::None;
    std::string shownNotice_;
    Picture picture_;   // the page as the display shows it
    Picture composed_;  // with the overlay
};

}  // namespace seaward
