#pragma once

#include <array>

#include "screens.h"

namespace seaward::assets {

// For targets 1 to 6, whether the diver reaches the target's zone from its start on the
// cavern as the set-up leaves it (the diver removed), with the bars opening and closing
// frame by frame, whichever frame of a bar step the visit starts on.
std::array<bool, 7> reachedInTime(const GameRig& rig, const Screen& cavern);

}  // namespace seaward::assets
