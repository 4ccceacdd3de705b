#include "frontend/headless/headless_run.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "frontend/autopilot/autopilot.h"
#include "frontend/common/diagnostics.h"
#include "frontend/common/end_files.h"
#include "frontend/common/key_script.h"
#include "frontend/common/replay_claim.h"
#include "frontend/common/trace.h"
#include "frontend/headless/headless_host.h"

namespace seaward {
namespace {

// An autopilot that cannot get on still ends.
constexpr std::uint64_t kAutopilotReadsPerCampaign = 400000;

}  // namespace

std::uint64_t headlessReadings(const Options& options, const KeyScript& script) {
    if (options.maxReads) return *options.maxReads;
    if (options.autopilot)
        return kAutopilotReadsPerCampaign * static_cast<std::uint64_t>(options.campaigns);
    return readingsAllowed(script);
}

RunReport runHeadless(const Options& options) {
    KeyScript script;
    if (options.keys) script = loadKeyScript(*options.keys);
    if (options.noiseKeys) script = loadKeyScript(*options.noiseKeys);
    MachineSettings settings = machineSettings(options);
    settings.maxKeyReads = headlessReadings(options, script);
    HeadlessHost host(std::move(script));
    Machine machine(settings, &host);
    Game game(machine);
    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace(game, options.campaigns);
    std::optional<TraceWriter> trace;
    if (options.trace) trace.emplace(*options.trace);
    std::optional<TraceWriter> tones;
    if (options.tones) {
        tones.emplace(*options.tones);
        host.onToneCall = [&](std::uint64_t reads, int hz, int units) {
            tones->writeLine(toneLine(reads, hz, units));
        };
    }
    std::ofstream record;
    // The keys are kept until the end, when the header can say what they reach.
    std::ostringstream recorded;
    if (options.record) {
        record.open(*options.record, std::ios::binary | std::ios::trunc);
        if (!record) throw std::runtime_error("cannot write " + options.record->string());
        host.record = &recorded;
    }
    host.onKeyRead = [&](Machine& m, std::uint64_t n) {
        if (trace) trace->write(game.s, n);
        if (!autopilot) return;
        const std::string key = autopilot->beforeKeyRead(m, n);
        if (!key.empty()) host.recordEvent({n, ScriptEvent::Kind::Key, key});
    };

    const RunResult result = runGame(game);
    RunReport run = reportRun(result, game);
    if (autopilot) {
        run.campaigns = autopilot->campaignsCompleted();
        run.shortOfCampaigns = run.campaigns < options.campaigns;
        run.shipsLostByAutopilot = autopilot->shipsLost();
    }
    // Each on its own, so that one that fails keeps none of the others from being written.
    finishDiagnostics(result.outcome, [&] {
        if (trace) trace->close();
    });
    finishDiagnostics(result.outcome, [&] {
        if (tones) tones->close();
    });
    finishDiagnostics(result.outcome, [&] {
        if (!record.is_open()) return;
        record << "# keys of a headless run; replay with --headless --keys, check with --verify\n"
               << replayHeaderFor(options.dataDir, run) << recorded.str();
        record.close();
        if (!record) throw std::runtime_error("cannot write " + options.record->string());
    });
    finishDiagnostics(result.outcome, [&] { writeEndFiles(options, machine, run); });
    return run;
}

}  // namespace seaward
