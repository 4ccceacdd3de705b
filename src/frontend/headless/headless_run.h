#pragma once

#include "frontend/common/key_script.h"
#include "frontend/common/options.h"
#include "frontend/common/run_report.h"

namespace seaward {

// A whole run without a window: the key script (or the autopilot) plays, then the
// screenshot and the state are written. Throws std::invalid_argument for a bad key script.
RunReport runHeadless(const Options& options);

// The readings such a run may take: --max-reads when given, else enough for the autopilot's
// campaigns, else ten thousand past the script's last event (0: it stops at the first).
std::uint64_t headlessReadings(const Options& options, const KeyScript& script);

}  // namespace seaward
