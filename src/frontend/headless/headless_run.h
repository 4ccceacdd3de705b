#pragma once

#include "frontend/common/options.h"
#include "frontend/common/run_report.h"

namespace seaward {

// A whole run without a window: the key script (or the autopilot) plays, then the
// screenshot and the state are written. Throws std::invalid_argument for a bad key script.
RunReport runHeadless(const Options& options);

}  // namespace seaward
