/*
 * Books tones one after another on a microsecond clock, the stored end of one holding back the
 * start of the next.
 */
#include "services/speaker.h"

#include <algorithm>
#include <cmath>

namespace seaward {

int durationUnitsOf(double ticks) {
    return static_cast<int>(std::lround(ticks * 32.0));
}

std::uint64_t Speaker::start(std::uint64_t nowMicros, int frequencyHz, int durationUnits) {
    const std::uint64_t begin = std::max(nowMicros, endMicros_);
    frequencyHz_ = frequencyHz;
    endMicros_ = begin + static_cast<std::uint64_t>(std::llround(durationUnits * kMicrosPerUnit));
    return begin;
}

void Speaker::silence(std::uint64_t nowMicros) {
    frequencyHz_ = 0;
    // The earlier time wins, so a tone already over keeps its end.
    endMicros_ = std::min(endMicros_, nowMicros);
}

}  // namespace seaward
