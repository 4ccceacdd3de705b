/*
 * Holds the player's input between keyboard readings and hands it to the machine together with the
 * script's events. The player's calls only store what happened; deliver empties that store, and
 * apply stamps each event with the reading, plays it and passes it to write. The free functions
 * open and close the recording files and scale a controller axis to stick readings.
 */
#include "frontend/common/input_relay.h"

#include <cmath>
#include <stdexcept>

namespace seaward {

InputRelay::InputRelay(std::ostream* flushed, std::ostream* buffered, KeyScript script)
    : flushed_(flushed), buffered_(buffered), script_(std::move(script)) {}

void InputRelay::typed(char c) {
    if (c < ' ' || c > '~') return;
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.key = std::string(1, c);
    pending_.push_back(std::move(e));
}

void InputRelay::stickMoved(int x, int y) {
    // Overwrites an earlier move, so three moves between two readings give at most one event.
    pendingStick_ = std::pair{x, y};
}

void InputRelay::buttonPressed(int button) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Button;
    e.button = button;
    pending_.push_back(e);
}

void InputRelay::deliver(Machine& machine, std::uint64_t readNumber) {
    // A recording's end is no input: the recording that follows marks its own.
    while (const auto e = script_.next(readNumber))
        if (e->kind != ScriptEvent::Kind::End) apply(machine, *e, readNumber);
    // A stick that moved and came back, or that never moved, says nothing.
    if (pendingStick_ &&
        *pendingStick_ != std::pair{machine.joystick().x(), machine.joystick().y()}) {
        // The machine's stick was looked at after the script's events went in, so a position the
        // script has just set is not recorded a second time.
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Stick;
        e.x = pendingStick_->first;
        e.y = pendingStick_->second;
        apply(machine, e, readNumber);
    }
    pendingStick_.reset();
    for (const ScriptEvent& e : pending_) apply(machine, e, readNumber);
    pending_.clear();
}

void InputRelay::apply(Machine& machine, ScriptEvent event, std::uint64_t readNumber) {
    // The player's events have no reading number until here; the script's already carry this one.
    event.reading = readNumber;
    applyScriptEvent(machine, event);
    write(event);
}

void InputRelay::write(const ScriptEvent& event) {
    // Kept before the streams are looked at, so this works for a run that records to no stream.
    if (delivered_) delivered_->push_back(event);
    if (!flushed_ && !buffered_) return;
    const std::string line = formatScriptEvent(event) + '\n';
    if (buffered_) *buffered_ << line;
    if (flushed_) *flushed_ << line << std::flush;
}

std::string recordingHeader(std::string_view what) {
    return "# keys of " + std::string(what) +
           "; replay with --headless --keys, check with --verify\n";
}

std::ofstream openRecording(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return out;
}

void closeRecording(std::ofstream& out, const std::filesystem::path& file) {
    // Closing writes out what is still buffered, so a failure of this last write shows in the test
    // below too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

int stickReading(int axis) {
    // The axis becomes a fraction from 0 to 1. At rest, 32768 / 65535 is about 0.500008, which
    // over a span of 200 gives 100.0015 and rounds to 100.
    const double t = (static_cast<double>(axis) + 32768.0) / 65535.0;
    return kStickLow + static_cast<int>(std::lround(t * (kStickHigh - kStickLow)));
}

}  // namespace seaward
