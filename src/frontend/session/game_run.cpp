/*
 * Plays one game on a machine of its own, or game after game for the demo. While play() runs, the
 * host calls back into the run before key readings for its rule or the autopilot's key.
 */
#include "frontend/session/game_run.h"

#include <utility>

namespace seaward {

GameRun::GameRun(const MachineSettings& settings, Host& host, int autopilotCampaigns)
    : machine_(std::make_unique<Machine>(settings, &host)),
      game_(std::make_unique<Game>(*machine_)),
      campaigns_(autopilotCampaigns) {
    // Needs game_ built first, as the autopilot plays that game; with 0 it stays empty and
    // autopilotTypes() returns nothing.
    if (autopilotCampaigns > 0) autopilot_.emplace(*game_, autopilotCampaigns);
}

GameRun::GameRun(const MachineSettings& settings, Host& host, RunRules rules)
    : GameRun(settings, host) {
    rules_ = std::move(rules);
}

std::string GameRun::autopilotTypes(Machine& machine, std::uint64_t readNumber) {
    return autopilot_ ? autopilot_->beforeKeyRead(machine, readNumber) : std::string();
}

RunReport GameRun::play() {
    const RunResult result = rules_.start ? runGame(*game_, rules_.start) : runGame(*game_);
    // A run cut at a reading stands as one going on from there would.
    if (result.outcome == Outcome::Stopped) keepRules();
    RunReport report = reportRun(result, *game_);
    if (autopilot_) {
        report.campaigns = autopilot_->campaignsCompleted();
        // Asked for 3 and completing 2 counts as short.
        report.shortOfCampaigns = report.campaigns < campaigns_;
        report.shipsLostByAutopilot = autopilot_->shipsLost();
    }
    return report;
}

RunReport playDemo(MachineSettings settings, int campaigns, const DemoParts& parts) {
    // Nothing of a demo reaches the disk.
    settings.writesDisabled = true;
    for (;;) {
        // Each game gets a fresh run, so begin() must wire it anew; it outlives over() but not the
        // iteration.
        GameRun run(settings, parts.host(), campaigns);
        parts.begin(run);
        const RunReport report = run.play();
        if (parts.over(run, report)) return report;
    }
}

}  // namespace seaward
