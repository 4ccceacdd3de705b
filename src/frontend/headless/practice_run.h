#pragma once

#include "frontend/common/options.h"
#include "frontend/common/run_report.h"

namespace seaward {

// A practice without a window: the key script is what the player does, reading by reading
// of the practice as lived ("N backspace" rewinds, "N Q" ends it); --max-reads counts those
// readings. Writes the state, the screenshot and, for --record, the keys that play the
// practice from its start to where it ended; nothing of the game's.
RunReport runPracticeHeadless(const Options& options);

}  // namespace seaward
