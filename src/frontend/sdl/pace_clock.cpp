/*
 * Converts between virtual microseconds and real time along a straight line through one tied pair
 * of instants, with the speed as its slope.
 */
#include "frontend/sdl/pace_clock.h"

namespace seaward {

PaceClock::PaceClock(double speed, Clock::time_point now, std::uint64_t virtualMicros)
    : speed_(speed > 0 ? speed : 1.0), tieReal_(now), tieVirtual_(virtualMicros) {}

// The difference is taken in doubles, as unsigned values would wrap for an instant before the tie.
// At speed 2, 1000000 virtual microseconds last half a real second.
PaceClock::Clock::time_point PaceClock::realOf(std::uint64_t virtualMicros) const {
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

}  // namespace seaward
