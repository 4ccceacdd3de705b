#pragma once

#include <chrono>
#include <cstdint>

#include "frontend/common/pacing.h"

namespace seaward {

// Ties the machine's virtual clock to real time at a chosen pace. A stall (a slow machine,
// a dragged window, a pause) moves the tie instead of letting the game rush to catch up.
class PaceClock {
  public:
    using Clock = std::chrono::steady_clock;

    explicit PaceClock(double speed, Clock::time_point now = Clock::now(),
                       std::uint64_t virtualMicros = 0);

    double speed() const { return speed_; }
    // The real instant at which the virtual clock should show virtualMicros.
    Clock::time_point realOf(std::uint64_t virtualMicros) const;
    // The virtual instant due at a real one (may lie before the tie).
    double virtualOf(Clock::time_point real) const;

    void tie(std::uint64_t virtualMicros, Clock::time_point real);

    static constexpr std::chrono::milliseconds kMaxLag{kMaxLagMillis};

  private:
    double speed_;
    Clock::time_point tieReal_;
    std::uint64_t tieVirtual_;
};

}  // namespace seaward
