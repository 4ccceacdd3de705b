#pragma once

#include <functional>

#include "services/run_end.h"

namespace seaward {

// Finishes what a run leaves for diagnostics (a screenshot, the state, a trace, a record).
// Once the game has handed over, its result is in DATA.TXT and CHK.GME and the main program
// must start whatever happens here: a failure is reported on standard error and the run goes
// on. Otherwise a failure ends the program as any other does.
void finishDiagnostics(Outcome outcome, const std::function<void()>& finish);

}  // namespace seaward
