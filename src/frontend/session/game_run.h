#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/autopilot/autopilot.h"
#include "frontend/common/run_report.h"
#include "game/game.h"
#include "run/run.h"
#include "services/machine.h"

namespace seaward {

// What a run changes of the normal game, which changes nothing: where it starts, and a rule
// it keeps just before every reading and where it is cut (practice's ships never run out).
struct RunRules {
    StartRun start;                   // empty: start-up, the game's own first section
    std::function<void(Game&)> keep;  // empty: none
};

// One game from start-up to its end on a machine of its own, the autopilot playing it when
// campaigns are asked of it. Every frontend plays its games with this.
class GameRun {
  public:
    // autopilotCampaigns: 0 for none; the host's input plays then.
    GameRun(const MachineSettings& settings, Host& host, int autopilotCampaigns = 0);
    GameRun(const MachineSettings& settings, Host& host, RunRules rules);
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    Machine& machine() { return *machine_; }
    const Machine& machine() const { return *machine_; }
    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    bool autopiloted() const { return autopilot_.has_value(); }
    // From the host's beforeKeyRead: the autopilot's key for this reading (typed already),
    // empty for none or without the autopilot.
    std::string autopilotTypes(Machine& machine, std::uint64_t readNumber);
    // From the host's beforeKeyRead, before anything is typed: the run's rule, if it has one.
    void keepRules() {
        if (rules_.keep) rules_.keep(*game_);
    }

    // Plays the game to its end: the report, with the autopilot's campaigns and ships lost.
    // A host's own exception (a rewind) leaves it as it is thrown.
    RunReport play();

  private:
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<Game> game_;
    std::optional<Autopilot> autopilot_;
    int campaigns_ = 0;
    RunRules rules_;
};

// The demo: the autopilot plays game after game with nothing written, until over() says
// the game just played ends it. host() gives each game's host, begin() wires the game's
// autopilot into it before it plays.
struct DemoParts {
    std::function<Host&()> host;
    std::function<void(GameRun&)> begin;
    std::function<bool(GameRun&, const RunReport&)> over;
};
RunReport playDemo(MachineSettings settings, int campaigns, const DemoParts& parts);

}  // namespace seaward
