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

// The pace of a run a person watches: the host wakes every present interval of virtual time
// (due() is the cheap test after each service), and at the end of each wake waits for real
// time to catch up with the virtual clock. The first wake of a run ties the two; a wake too
// late moves the tie rather than let the game rush. Real time is always passed in.
class Pacer {
  public:
    using Clock = PaceClock::Clock;

    explicit Pacer(double speed);

    bool due(std::uint64_t virtualMicros) const { return virtualMicros >= nextWakeMicros_; }
    std::uint64_t nextWakeMicros() const { return nextWakeMicros_; }
    // A wake begins at this virtual instant; true when it is the run's first and tied now.
    bool startWake(std::uint64_t virtualMicros, Clock::time_point realNow);
    // The wake's work is done: how long to wait (zero when late). retied: it was so late
    // that the tie moved.
    struct Wait {
        Clock::duration wait{};
        bool retied = false;
    };
    Wait endWake(std::uint64_t virtualMicros, Clock::time_point realNow);
    // After a pause, or a wait with the clock stopped.
    void tie(std::uint64_t virtualMicros, Clock::time_point realNow);
    // A new run: its first wake ties again.
    void restart() { nextWakeMicros_ = 0; }

    const PaceClock& clock() const { return clock_; }
    double speed() const { return clock_.speed(); }

  private:
    PaceClock clock_;
    std::uint64_t intervalMicros_;
    std::uint64_t nextWakeMicros_ = 0;
};

}  // namespace seaward
