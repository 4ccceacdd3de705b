#pragma once

#include <string>

#include "frontend/common/options.h"
#include "frontend/headless/headless_host.h"
#include "game/game.h"

namespace seaward {

// A whole run without a window: the key script (or the autopilot) plays, then the
// screenshot and the state are written. Throws std::invalid_argument for a bad key script.
struct HeadlessRun {
    RunResult result;
    GameState state;
    std::uint64_t keyReads = 0;
    std::uint64_t timeMicros = 0;
    int campaigns = 0;
};
HeadlessRun runHeadless(const Options& options);

// The screenshot and the state a finished run leaves where the options ask for them.
void writeEndFiles(const Options& options, const Machine& machine, const HeadlessRun& run);

// The machine's settings a run of these options uses.
MachineSettings machineSettings(const Options& options);

std::string outcomeName(Outcome outcome);
std::string stateJson(const HeadlessRun& run);

}  // namespace seaward
