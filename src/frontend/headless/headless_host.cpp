/*
 * Hosts a run without a window: it delivers the scripted keys and collects tones, CRT writes and
 * background changes in lists with their times, in the order they are reported.
 */
#include "frontend/headless/headless_host.h"

namespace seaward {

// The recording is written as it goes and closed at the end: a run that fails keeps it.
HeadlessHost::HeadlessHost(KeyScript script, std::ostream* record)
    : input_(nullptr, record, std::move(script)) {}

void HeadlessHost::beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
    input_.deliver(machine, readNumber);
    // Called after the delivery for the same reading, and only when set.
    if (onKeyRead) onKeyRead(machine, readNumber);
}

void HeadlessHost::toneCalled(std::uint64_t keyReads, int frequencyHz, int durationUnits) {
    if (onToneCall) onToneCall(keyReads, frequencyHz, durationUnits);
}

void HeadlessHost::toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) {
    tones.push_back({startMicros, frequencyHz, durationUnits});
}

void HeadlessHost::speakerSilenced(std::uint64_t atMicros) {
    // A silence goes into the same list as a tone of 0 Hz and 0 units.
    if (recordSilences) tones.push_back({atMicros, 0, 0});
}

void HeadlessHost::crtWritten(int reg, int value, std::uint64_t atMicros) {
    crtWrites.push_back({atMicros, reg, value});
}

void HeadlessHost::backgroundChanged(int colour, std::uint64_t atMicros) {
    backgrounds.push_back({atMicros, colour});
}

}  // namespace seaward
