#pragma once

#include <cstdint>

namespace seaward {

// One clock tick of the PC timer, 1/18.2 s, counted in units of 1/32 tick.
inline constexpr double kMicrosPerTick = 1e6 / 18.2;
inline constexpr double kMicrosPerUnit = kMicrosPerTick / 32.0;

// Rounds a duration in ticks to whole units of 1/32 tick.
int durationUnitsOf(double ticks);

// The speaker as the tone service drives it: one tone sounds at a time, and a new tone
// first waits until the previous one has ended.
class Speaker {
  public:
    // Starts a tone at or after nowMicros; returns the instant the caller may go on (its start).
    std::uint64_t start(std::uint64_t nowMicros, int frequencyHz, int durationUnits);
    void silence(std::uint64_t nowMicros);

    std::uint64_t endMicros() const { return endMicros_; }
    int frequencyHz() const { return frequencyHz_; }
    bool soundingAt(std::uint64_t micros) const { return frequencyHz_ > 0 && micros < endMicros_; }

  private:
    std::uint64_t endMicros_ = 0;
    int frequencyHz_ = 0;
};

}  // namespace seaward
