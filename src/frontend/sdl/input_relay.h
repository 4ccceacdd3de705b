#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/common/key_script.h"
#include "services/machine.h"

namespace seaward {

// Carries what the player does into the machine just before a keyboard reading, exactly as
// a key script would, and writes it down as one: the same events at the same readings make
// the same game, so a recorded session replays with the headless host.
class InputRelay {
  public:
    // keep: a second copy of the recording, written as it goes.
    explicit InputRelay(std::ostream* record = nullptr, std::ostream* keep = nullptr);

    // A typed character, " " to "~"; anything else types nothing.
    void typed(char c);
    void stickMoved(int x, int y);
    void buttonPressed(int button);  // 0 for A, 4 for B

    // From Host::beforeKeyRead: everything since the previous reading reaches the machine.
    void deliver(Machine& machine, std::uint64_t readNumber);

  private:
    void write(const ScriptEvent& event);

    std::ostream* record_;
    std::ostream* keep_;
    std::vector<ScriptEvent> pending_;
    std::optional<std::pair<int, int>> pendingStick_;
    std::pair<int, int> stick_{kStickRest, kStickRest};  // as the machine's joystick has it
};

// The game port's readings for a controller axis (-32768 to 32767): 0 to 200, 100 at rest.
int stickReading(int axis);

}  // namespace seaward
