#pragma once

#include <string>

#include "services/machine.h"

namespace seaward {

// Where the page asks for replays to be checked: N.keys, a replay with its header.
inline constexpr const char* kReplayChecksDir = "/replay-checks";

// Whether the replay, played again headless on the folder's assets and writing nothing,
// reaches what its header claims: outcome, score, level, cavern section and readings. A
// replay without a header, or one that cannot be read, holds nothing.
bool replayHolds(const MachineSettings& settings, const std::string& replay);

// Checks every replay the page has asked about and answers each (pageReplayChecked),
// removing it.
void answerReplayChecks(const MachineSettings& settings);

}  // namespace seaward
