#pragma once

#include <cmath>
#include <cstdint>

namespace seaward {

// How often a frontend that a person watches shows the page and takes input, in virtual
// time at the normal pace.
inline constexpr double kPresentsPerSecond = 60.0;
// Late by more than this, the game is tied to now rather than rushed to catch up.
inline constexpr int kMaxLagMillis = 100;

// Virtual microseconds between two presents: at twice the pace, twice as many.
inline std::uint64_t presentIntervalMicros(double speed) {
    return static_cast<std::uint64_t>(std::llround(1e6 / kPresentsPerSecond * speed));
}

}  // namespace seaward
