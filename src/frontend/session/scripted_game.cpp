/*
 * Plays a key script on a new machine up to a chosen keyboard reading, with writes disabled, and
 * returns the game or just its report.
 */
#include "frontend/session/scripted_game.h"

#include <algorithm>
#include <utility>

namespace seaward {

std::unique_ptr<ScriptedGame> playScriptTo(MachineSettings settings, KeyScript script,
                                           std::uint64_t readings, RunRules rules) {
    settings.maxKeyReads = readings;
    settings.writesDisabled = true;
    // On the heap because the host holds a pointer to the run beside it, which moving the object
    // would leave dangling.
    auto game = std::make_unique<ScriptedGame>(settings, std::move(script), std::move(rules));
    game->report = game->run.play();
    return game;
}

RunReport replayToClaim(const MachineSettings& settings, KeyScript script,
                        std::uint64_t claimedReadings) {
    // Must be worked out before the script is moved away in the call below.
    const std::uint64_t readings = std::min(claimedReadings, readingsAfterScript(script));
    return playScriptTo(settings, std::move(script), readings)->report;
}

}  // namespace seaward
