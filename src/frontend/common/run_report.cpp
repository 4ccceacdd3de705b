/*
 * Sits at both ends of a run: it picks the machine's settings from the options beforehand, and
 * afterwards gathers the game's final state into a report that can be written as one JSON object.
 * The report is a snapshot, so it has to be taken once the run is over. The outcome names made
 * here also go into replay headers.
 */
#include "frontend/common/run_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace seaward {
namespace {

// The shortest text that reads back as the same float: a stream's six digits would write a
// score of 1234500 as 1.23450e+06. (The page's library has no to_chars for floats.)
std::string jsonNumber(float value) {
    char text[64];
    // Whole numbers in full: %g would turn 9999900 into 9.9999e+06 at its shortest.
    if (std::trunc(value) == value && std::fabs(value) < 1e15f) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    // Adds digits until the text reads back as the same float: 0.1f is done after one. Nine digits
    // are enough for any float, so the search stops there.
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (digits >= 9 || std::strtof(text, nullptr) == value) return text;
    }
}

}  // namespace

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

// parseClaim compares against "handed-over" and "stopped" literally, so those spellings must
// change in both places.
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

// The campaign fields are not set here and keep their defaults unless the caller fills them in.
RunReport reportRun(const RunResult& result, const Game& game) {
    RunReport run;
    run.result = result;
    run.state = game.s;
    run.keyReads = game.m.keyReads();
    run.timeMicros = game.m.nowMicros();
    run.page = game.m.screen().page();
    run.background = game.m.background();
    run.crtSync = game.m.crtRegister(kCrtSyncRegister);
    run.crtRows = game.m.crtRegister(kCrtRowsRegister);
    return run;
}

std::string stateJson(const RunReport& run) {
    const GameState& s = run.state;
    std::ostringstream j;
    // "short" takes the place of handed-over or stopped, but an error is still reported as one.
    const bool isShort = run.shortOfCampaigns && run.result.outcome != Outcome::Error;
    j << "{\"outcome\":" << jsonString(isShort ? "short" : outcomeName(run.result.outcome))
      << ",\"message\":" << jsonString(run.result.message) << ",\"score\":" << jsonNumber(s.score)
      << ",\"shipsLeft\":" << s.shipsLeft << ",\"section\":" << s.section
      << ",\"shipX\":" << jsonNumber(s.shipX) << ",\"shipY\":" << jsonNumber(s.shipY)
      << ",\"killCount\":" << s.killCount << ",\"level\":" << s.level
      << ",\"caveSection\":" << s.caveSection << ",\"keyReads\":" << run.keyReads
      << ",\"timeMicros\":" << run.timeMicros << ",\"campaigns\":" << run.campaigns << "}";
    return j.str();
}

}  // namespace seaward
