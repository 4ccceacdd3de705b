#include "frontend/headless/headless_run.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "frontend/common/diagnostics.h"
#include "frontend/common/end_files.h"
#include "frontend/common/input_relay.h"
#include "frontend/common/key_script.h"
#include "frontend/common/replay_claim.h"
#include "frontend/common/trace.h"
#include "frontend/headless/headless_host.h"
#include "frontend/session/game_run.h"

namespace seaward {
namespace {

// An autopilot that cannot get on still ends.
constexpr std::uint64_t kAutopilotReadsPerCampaign = 400000;

}  // namespace

std::uint64_t headlessReadings(const Options& options, const KeyScript& script) {
    if (options.maxReads) return *options.maxReads;
    if (options.autopilot)
        return kAutopilotReadsPerCampaign * static_cast<std::uint64_t>(options.campaigns);
    // A named script plays even when nothing was pressed in it: a game left to itself.
    return options.keys || options.noiseKeys ? readingsAfterScript(script)
                                             : readingsAllowed(script);
}

RunReport runHeadless(const Options& options) {
    KeyScript script;
    if (options.keys) script = loadKeyScript(*options.keys);
    if (options.noiseKeys) script = loadKeyScript(*options.noiseKeys);
    MachineSettings settings = machineSettings(options);
    settings.maxKeyReads = headlessReadings(options, script);
    std::ofstream record;
    if (options.record) record = openRecording(*options.record);
    // The keys are kept until the end, when the header can say what they reach.
    std::ostringstream recorded;
    HeadlessHost host(std::move(script), options.record ? &recorded : nullptr);
    GameRun run(settings, host, options.autopilot ? options.campaigns : 0);
    std::optional<TraceWriter> trace;
    if (options.trace) trace.emplace(*options.trace);
    std::optional<TraceWriter> tones;
    if (options.tones) {
        tones.emplace(*options.tones);
        host.onToneCall = [&](std::uint64_t reads, int hz, int units) {
            tones->writeLine(toneLine(reads, hz, units));
        };
    }
    host.onKeyRead = [&](Machine& m, std::uint64_t n) {
        if (trace) trace->write(run.game().s, n);
        const std::string key = run.autopilotTypes(m, n);
        if (!key.empty()) host.recordEvent({n, ScriptEvent::Kind::Key, key});
    };

    const RunReport report = run.play();
    // Each on its own, so that one that fails keeps none of the others from being written.
    const Outcome outcome = report.result.outcome;
    finishDiagnostics(outcome, [&] {
        if (trace) trace->close();
    });
    finishDiagnostics(outcome, [&] {
        if (tones) tones->close();
    });
    finishDiagnostics(outcome, [&] {
        if (!options.record) return;
        record << recordingHeader("a headless run") << replayHeaderFor(options.dataDir, report)
               << recorded.str() << scriptEndLine(report.keyReads);
        closeRecording(record, *options.record);
    });
    finishDiagnostics(outcome, [&] { writeEndFiles(options, run.machine(), report); });
    return report;
}

}  // namespace seaward
