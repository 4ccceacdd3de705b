#pragma once

#include <string>

#include "frontend/common/run_report.h"
#include "services/machine.h"

namespace seaward {

// Whether the game's recording, played again headless from the start on the same folder and
// writing nothing, ends where the game did: outcome, score, level, cavern section and
// readings. A recording that cannot be read holds nothing.
bool recordingHolds(const MachineSettings& settings, const std::string& recording,
                    const RunReport& played);

}  // namespace seaward
