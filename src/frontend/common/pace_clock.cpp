/*
 * Maps virtual microseconds to real time and back along a straight line through one tied pair of
 * instants, with speed_ as its slope. Pacer runs on it: startWake sets the next wake, and endWake
 * gives the wait or, when too late, moves the tie.
 */
#include "frontend/common/pace_clock.h"

namespace seaward {

PaceClock::PaceClock(double speed, Clock::time_point now, std::uint64_t virtualMicros)
    : speed_(speed > 0 ? speed : 1.0), tieReal_(now), tieVirtual_(virtualMicros) {}

PaceClock::Clock::time_point PaceClock::realOf(std::uint64_t virtualMicros) const {
    // At speed 2, 1000000 microseconds past the tie become 500000 real ones. Subtracting as
    // doubles keeps an instant before the tie negative, where unsigned values would wrap.
    const double micros =
        (static_cast<double>(virtualMicros) - static_cast<double>(tieVirtual_)) / speed_;
    return tieReal_ + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double, std::micro>(micros));
}

double PaceClock::virtualOf(Clock::time_point real) const {
    const double micros = std::chrono::duration<double, std::micro>(real - tieReal_).count();
    return static_cast<double>(tieVirtual_) + micros * speed_;
}

void PaceClock::tie(std::uint64_t virtualMicros, Clock::time_point real) {
    tieVirtual_ = virtualMicros;
    tieReal_ = real;
}

Pacer::Pacer(double speed)
    : clock_(speed), intervalMicros_(presentIntervalMicros(clock_.speed())) {}

bool Pacer::startWake(std::uint64_t virtualMicros, Clock::time_point realNow) {
    const bool first = nextWakeMicros_ == 0;
    if (first) tie(virtualMicros, realNow);
    nextWakeMicros_ = virtualMicros + intervalMicros_;
    return first;
}

Pacer::Wait Pacer::endWake(std::uint64_t virtualMicros, Clock::time_point realNow) {
    const auto due = clock_.realOf(virtualMicros);
    if (due > realNow) return {due - realNow, false};
    // A small lag keeps the tie, so later waits come out shorter and make it up.
    if (realNow - due <= PaceClock::kMaxLag) return {};
    tie(virtualMicros, realNow);
    return {{}, true};
}

void Pacer::tie(std::uint64_t virtualMicros, Clock::time_point realNow) {
    clock_.tie(virtualMicros, realNow);
}

}  // namespace seaward
