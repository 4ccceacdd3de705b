#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/common/key_script.h"
#include "services/joystick.h"
#include "services/machine.h"

namespace seaward {

// The first line of every recording: "# keys of WHAT; ...", WHAT saying where it was played.
std::string recordingHeader(std::string_view what);
// A recording file, emptied; throws std::runtime_error "cannot write FILE".
std::ofstream openRecording(const std::filesystem::path& file);
// Closes it, throwing the same when anything of it could not be written.
void closeRecording(std::ofstream& out, const std::filesystem::path& file);

// Carries what reaches the machine just before a keyboard reading, in the same order on
// every frontend: the script's events for that reading, then what the player did since the
// last one (the stick where it went last, then the keys and buttons in turn). Each is
// written down as a key script line as it goes: the same events at the same readings make
// the same game, so any run replays with the headless host.
class InputRelay {
  public:
    // flushed: a recording that must outlive a crash, written through at each event;
    // buffered: another copy, written as it goes.
    explicit InputRelay(std::ostream* flushed = nullptr, std::ostream* buffered = nullptr,
                        KeyScript script = {});

    // The player's: a typed character, " " to "~" (anything else types nothing), the stick,
    // a button (0 for A, 4 for B).
    void typed(char c);
    void stickMoved(int x, int y);
    void buttonPressed(int button);

    // From Host::beforeKeyRead: the script's events and the player's reach the machine.
    void deliver(Machine& machine, std::uint64_t readNumber);
    // What another typed straight into the machine (the autopilot), written down with the rest.
    void write(const ScriptEvent& event);
    // Every event that reaches the machine is also added here, for a practice to keep.
    void keepDelivered(std::vector<ScriptEvent>* into) { delivered_ = into; }

  private:
    void apply(Machine& machine, ScriptEvent event, std::uint64_t readNumber);

    std::ostream* flushed_;
    std::ostream* buffered_;
    std::vector<ScriptEvent>* delivered_ = nullptr;
    ScriptCursor script_;
    std::vector<ScriptEvent> pending_;
    std::optional<std::pair<int, int>> pendingStick_;
};

// The game port's readings for a controller axis (-32768 to 32767): 0 to 200, 100 at rest.
int stickReading(int axis);

}  // namespace seaward
