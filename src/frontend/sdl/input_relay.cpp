/*
 * Gathers the player's input between two keyboard readings, and at the next one passes it to the
 * machine and writes it down under that reading's number. typed, stickMoved and buttonPressed only
 * store; deliver does the rest and empties the store.
 */
#include "frontend/sdl/input_relay.h"

#include <cmath>

namespace seaward {

InputRelay::InputRelay(std::ostream* record, std::ostream* keep) : record_(record), keep_(keep) {}

void InputRelay::typed(char c) {
    if (c < ' ' || c > '~') return;
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.key = std::string(1, c);
    pending_.push_back(std::move(e));
}

void InputRelay::stickMoved(int x, int y) {
    // Only the last position before a reading counts, so a sweep of the stick leaves one event at
    // most.
    pendingStick_ = std::pair{x, y};
}

void InputRelay::buttonPressed(int button) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Button;
    e.button = button;
    pending_.push_back(e);
}

void InputRelay::deliver(Machine& machine, std::uint64_t readNumber) {
    // The stick first, as the headless host applies a reading's events in their order and a
    // script lists a position before the keys that follow it.
    if (pendingStick_ && *pendingStick_ != stick_) {
        stick_ = *pendingStick_;
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Stick;
        e.x = stick_.first;
        e.y = stick_.second;
        e.reading = readNumber;
        machine.joystick().setAxes(e.x, e.y);
        write(e);
    }
    pendingStick_.reset();
    // Keys and buttons share one queue, so they arrive in the order they were pressed.
    for (ScriptEvent& e : pending_) {
        e.reading = readNumber;
        if (e.kind == ScriptEvent::Kind::Key) {
            machine.keyboard().type(e.key);
        } else {
            machine.joystick().press(e.button);
        }
        write(e);
    }
    pending_.clear();
}

void InputRelay::write(const ScriptEvent& event) {
    if (keep_) *keep_ << formatScriptEvent(event) << '\n';
    if (!record_) return;
    *record_ << formatScriptEvent(event) << '\n';
    // Flushed at each event, so that the recording is handed over up to the last one even if the
    // program dies.
    record_->flush();
}

int stickReading(int axis) {
    // Maps the axis onto 0 to 1 and then onto the stick's range. With 0 to 200, -32768 gives 0,
    // 32767 gives 200, and 0 gives 100.0015, rounded to 100.
    const double t = (static_cast<double>(axis) + 32768.0) / 65535.0;
    return kStickLow + static_cast<int>(std::lround(t * (kStickHigh - kStickLow)));
}

}  // namespace seaward
