#include "frontend/session/scripted_game.h"

#include <utility>

namespace seaward {

std::unique_ptr<ScriptedGame> playScriptTo(MachineSettings settings, KeyScript script,
                                           std::uint64_t readings, RunRules rules) {
    settings.maxKeyReads = readings;
    settings.writesDisabled = true;
    auto game = std::make_unique<ScriptedGame>(settings, std::move(script), std::move(rules));
    game->report = game->run.play();
    return game;
}

}  // namespace seaward
