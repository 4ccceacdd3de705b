#pragma once

#include <cstdint>
#include <string>

#include "frontend/common/options.h"
#include "run/run.h"

namespace seaward {

// What a finished run leaves for the end files, whichever frontend played it.
struct RunReport {
    RunResult result;
    GameState state;
    std::uint64_t keyReads = 0;
    std::uint64_t timeMicros = 0;
    int campaigns = 0;
    // What the display held at the end.
    Page page{};
    int background = 0;
    int crtSync = 0, crtRows = 0;
    // The autopilot completed fewer campaigns than asked for: the state says "short".
    bool shortOfCampaigns = false;
    int shipsLostByAutopilot = 0;
};
RunReport reportRun(const RunResult& result, const Game& game);

// The machine's settings a run of these options uses.
MachineSettings machineSettings(const Options& options);

std::string outcomeName(Outcome outcome);
// The text as a JSON string, quoted, control characters escaped.
std::string jsonString(const std::string& s);
std::string stateJson(const RunReport& run);

}  // namespace seaward
