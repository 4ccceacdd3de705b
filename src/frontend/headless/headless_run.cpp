#include "frontend/headless/headless_run.h"

#include <optional>

#include "frontend/autopilot/autopilot.h"
#include "frontend/common/end_files.h"
#include "frontend/common/key_script.h"
#include "frontend/headless/headless_host.h"

namespace seaward {
namespace {

// A scripted run without an explicit limit ends this many readings after its last event,
// so a script that never quits cannot run forever.
constexpr std::uint64_t kReadsAfterScript = 10000;
// An autopilot that cannot get on still ends.
constexpr std::uint64_t kAutopilotReadsPerCampaign = 400000;

}  // namespace

RunReport runHeadless(const Options& options) {
    std::vector<ScriptEvent> script;
    if (options.keys) script = loadKeyScript(*options.keys);
    MachineSettings settings = machineSettings(options);
    if (!settings.maxKeyReads) {
        settings.maxKeyReads = options.autopilot ? kAutopilotReadsPerCampaign *
                                                       static_cast<std::uint64_t>(options.campaigns)
                               : script.empty() ? 0
                                                : script.back().reading + kReadsAfterScript;
    }
    HeadlessHost host(std::move(script));
    Machine machine(settings, &host);
    Game game(machine);
    std::optional<Autopilot> autopilot;
    if (options.autopilot) {
        autopilot.emplace(game, options.campaigns);
        host.onKeyRead = [&](Machine& m, std::uint64_t n) { autopilot->beforeKeyRead(m, n); };
    }

    const RunResult result = runGame(game);
    RunReport run = reportRun(result, game);
    if (autopilot) run.campaigns = autopilot->campaignsCompleted();

    writeEndFiles(options, machine, run);
    return run;
}

}  // namespace seaward
