#pragma once

#include "frontend/common/options.h"
#include "frontend/common/run_report.h"

namespace seaward {

// The screenshot and the state a finished run leaves where the options ask for them.
void writeEndFiles(const Options& options, const Machine& machine, const RunReport& run);
// The same from what the run's report holds of the display.
void writeEndFiles(const Options& options, const RunReport& run);
// The state alone, replacing what was there (the hand-over's failure corrects it).
void writeStateFile(const Options& options, const RunReport& run);

}  // namespace seaward
