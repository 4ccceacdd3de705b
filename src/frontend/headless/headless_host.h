#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "frontend/common/input_relay.h"
#include "frontend/common/key_script.h"
#include "services/machine.h"

namespace seaward {

struct ToneRecord {
    std::uint64_t startMicros;
    int frequencyHz;
    int durationUnits;  // 0: the speaker was silenced
    bool operator==(const ToneRecord&) const = default;
};

struct CrtRecord {
    std::uint64_t atMicros;
    int reg;
    int value;
    bool operator==(const CrtRecord&) const = default;
};

struct BackgroundRecord {
    std::uint64_t atMicros;
    int colour;
    bool operator==(const BackgroundRecord&) const = default;
};

// The host for tests and tools: plays a key script, never sleeps, and records what a
// player would hear and see change.
class HeadlessHost : public Host {
  public:
    // record: where the events that reached the machine are written down as a key script.
    explicit HeadlessHost(KeyScript script = {}, std::ostream* record = nullptr);

    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override;
    void toneCalled(std::uint64_t keyReads, int frequencyHz, int durationUnits) override;
    void toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) override;
    void speakerSilenced(std::uint64_t atMicros) override;
    void crtWritten(int reg, int value, std::uint64_t atMicros) override;
    void backgroundChanged(int colour, std::uint64_t atMicros) override;

    // Called after the script's events for a reading; the autopilot types its keys here.
    std::function<void(Machine&, std::uint64_t)> onKeyRead;
    // Every call of the tone service: the readings so far, the frequency, the units.
    std::function<void(std::uint64_t, int, int)> onToneCall;
    bool recordSilences = false;
    // What the autopilot typed, written down with the script's events.
    void recordEvent(const ScriptEvent& event) { input_.write(event); }

    std::vector<ToneRecord> tones;
    std::vector<CrtRecord> crtWrites;
    std::vector<BackgroundRecord> backgrounds;

  private:
    InputRelay input_;
};

}  // namespace seaward
