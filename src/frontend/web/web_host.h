#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/common/input_relay.h"
#include "frontend/common/key_script.h"
#include "frontend/common/pace_clock.h"
#include "frontend/common/shown_screen.h"
#include "frontend/web/page_calls.h"
#include "game_state/game_state.h"
#include "services/machine.h"

namespace seaward {

// The machine shown in a browser: the page on the canvas, the speaker through WebAudio, the
// player's keys, gamepad and touch pad typed in as they come, and real time following the
// virtual clock. The game runs on the browser's one thread, so every wait gives the thread
// back to the browser (the build's Asyncify unwinds the game's stack there and back).
class WebHost : public Host {
  public:
    // What the picture says the run is.
    enum class Label { None, Demo, Replay, Practice };
    // The script's events (the page's test hook or a replay) come at their readings, as
    // headless.
    WebHost(const PageRequest& request, KeyScript script, Label label);

    void sync(Machine& machine) override {
        // Called after every service: the check must stay this cheap.
        if (pace_.due(machine.nowMicros())) wake(machine);
        // The machine calls again only once the next wake is due.
        syncDueMicros = pace_.nextWakeMicros();
    }
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override;
    void toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) override;
    void speakerSilenced(std::uint64_t atMicros) override;

    // The game whose ship the page's test hook follows.
    void watch(const GameState* state) { watched_ = state; }
    // The demo's player types at each reading instead of the player, until the player ends
    // the demo (the run ends then).
    std::function<void(Machine&, std::uint64_t)> demo;
    // Everything that reached the machine, as a key script that replays the game.
    std::string recording() const { return recording_.str(); }
    // The last picture of a finished run.
    void showLast(const Machine& machine);
    // A practice keeps what reaches the machine; after a rewind the picture is drawn anew
    // and real time ties on afresh.
    void keepDelivered(std::vector<ScriptEvent>* into) { input_.keepDelivered(into); }
    void rewound() {
        pace_.restart();
        syncDueMicros = 0;
        shown_.forget();
    }

  private:
    void wake(Machine& machine);
    void takeInput(Machine& machine);
    void holdWhilePaused(Machine& machine);
    void present(const Machine& machine, bool paused);
    double realMillisOf(std::uint64_t virtualMicros) const;

    PageRequest request_;
    Label label_;
    const GameState* watched_ = nullptr;
    std::ostringstream recording_;
    InputRelay input_;
    std::vector<PageEvent> waiting_;  // keys that wait for the keyboard to take them
    Pacer pace_;
    double lastYieldMillis_ = 0;
    std::uint64_t fastWakes_ = 0;
    std::uint64_t fastStride_ = 1;
    double lastLookMillis_ = 0;

    // What the canvas shows now, to present only what changed.
    ShownScreen shown_;
    bool shownPaused_ = false;
    std::vector<std::uint8_t> rgba_;  // the picture presented last
    std::vector<std::uint8_t> next_;
};

// Before the first game: the start card until the player answers it (true), or has left
// it untouched long enough for the demo (false).
bool showStartCard();

}  // namespace seaward
