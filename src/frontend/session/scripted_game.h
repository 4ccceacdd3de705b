#pragma once

#include <cstdint>
#include <memory>

#include "frontend/common/input_relay.h"
#include "frontend/common/key_script.h"
#include "frontend/session/game_run.h"

namespace seaward {

// The quietest host: keeps its run's rule and plays a key script into the machine, and does
// nothing else.
class ScriptHost : public Host {
  public:
    explicit ScriptHost(KeyScript script = {}) : input_(nullptr, nullptr, std::move(script)) {}
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override {
        if (run) run->keepRules();
        input_.deliver(machine, readNumber);
    }
    GameRun* run = nullptr;

  private:
    InputRelay input_;
};

// A game played from a key script for its first `readings` keyboard readings, headless and
// writing nothing: for practice, rewind and verify, which look at (or copy) the machine and
// the game as they stand there. The same script and readings give the same state, byte for
// byte, as the headless run with --max-reads; with a practice's rules, as that practice
// played live on the same keys and cut there.
struct ScriptedGame {
    ScriptHost host;
    GameRun run;
    RunReport report;
    ScriptedGame(const MachineSettings& settings, KeyScript script, RunRules rules)
        : host(std::move(script)), run(settings, host, std::move(rules)) {
        host.run = &run;
    }
};
std::unique_ptr<ScriptedGame> playScriptTo(MachineSettings settings, KeyScript script,
                                           std::uint64_t readings, RunRules rules = {});

// A recording checked as a replay: played from the start to the reading its game claims to
// have ended at, never on past its keys (a run cut short stops where it was cut). What
// --verify and the page's starred best games compare with claimOf.
RunReport replayToClaim(const MachineSettings& settings, KeyScript script,
                        std::uint64_t claimedReadings);

}  // namespace seaward
