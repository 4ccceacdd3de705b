#include "frontend/session/scripted_game.h"

namespace seaward {

std::unique_ptr<ScriptedGame> playScriptTo(MachineSettings settings, KeyScript script,
                                           std::uint64_t readings) {
    settings.maxKeyReads = readings;
    settings.writesDisabled = true;
    auto game = std::make_unique<ScriptedGame>(settings, std::move(script));
    game->report = game->run.play();
    return game;
}

}  // namespace seaward
