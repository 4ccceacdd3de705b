#include "frontend/headless/headless_run.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "frontend/common/picture.h"
#include "frontend/headless/autopilot.h"

namespace seaward {
namespace {

// A scripted run without an explicit limit ends this many readings after its last event,
// so a script that never quits cannot run forever.
constexpr std::uint64_t kReadsAfterScript = 10000;
// An autopilot that cannot get on still ends.
constexpr std::uint64_t kAutopilotReadsPerCampaign = 400000;

std::string jsonString(const std::string& s) {
    std::ostringstream out;
    out << '"';
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out << "\\u00" << hex[c >> 4] << hex[c & 15];
        } else {
            out << c;
        }
    }
    out << '"';
    return out.str();
}

}  // namespace

std::string outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::HandedOver:
            return "handed-over";
        case Outcome::Stopped:
            return "stopped";
        case Outcome::Error:
            return "error";
    }
    return "error";
}

MachineSettings machineSettings(const Options& options) {
    MachineSettings settings;
    settings.dataDir = options.dataDir;
    settings.mainProgram = options.mainProgram;
    settings.maxKeyReads = options.maxReads;
    return settings;
}

HeadlessRun runHeadless(const Options& options) {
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

    HeadlessRun run;
    run.result = runGame(game);
    run.state = game.s;
    run.keyReads = machine.keyReads();
    run.timeMicros = machine.nowMicros();
    if (autopilot) run.campaigns = autopilot->campaignsCompleted();

    writeEndFiles(options, machine, run);
    return run;
}

void writeEndFiles(const Options& options, const Machine& machine, const HeadlessRun& run) {
    if (options.screenshot) {
        writePng(*options.screenshot,
                 renderPicture(machine.screen().page(), machine.background(),
                               machine.crtRegister(2), machine.crtRegister(6)));
    }
    if (options.state) {
        std::ofstream out(*options.state, std::ios::binary | std::ios::trunc);
        out << stateJson(run) << "\n";
        if (!out) throw std::runtime_error("cannot write " + options.state->string());
    }
}

std::string stateJson(const HeadlessRun& run) {
    const GameState& s = run.state;
    std::ostringstream j;
    j << "{\"outcome\":" << jsonString(outcomeName(run.result.outcome))
      << ",\"message\":" << jsonString(run.result.message) << ",\"score\":" << s.score
      << ",\"shipsLeft\":" << s.shipsLeft << ",\"section\":" << s.section
      << ",\"shipX\":" << s.shipX << ",\"shipY\":" << s.shipY << ",\"killCount\":" << s.killCount
      << ",\"level\":" << s.level << ",\"caveSection\":" << s.caveSection
      << ",\"keyReads\":" << run.keyReads << ",\"timeMicros\":" << run.timeMicros
      << ",\"campaigns\":" << run.campaigns << "}";
    return j.str();
}

}  // namespace seaward
