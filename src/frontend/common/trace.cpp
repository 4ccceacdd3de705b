/*
 * Turns game states and tone calls into lines of numbers and writes them to a file. A TraceWriter
 * opens its file when made, then takes lines, and close must come last, as it adds the end byte
 * and reports failures.
 */
#include "frontend/common/trace.h"

#include <stdexcept>

#include "services/number_format.h"

namespace seaward {

std::string traceNumber(float value) {
    std::string text = formatNumber(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string traceLine(const GameState& s, std::uint64_t keyReads) {
    const auto f = [](int v) { return static_cast<float>(v); };
    std::string line;
    // The order must stay that of kTraceFields, which names these 17 values. All pass through
    // float, so a count above 16777216 may be rounded.
    for (const float v :
         {static_cast<float>(keyReads), f(s.section), s.shipX, s.shipY, f(s.shipsLeft), s.score,
          f(s.killCount), s.shipSpeed, f(s.facingLeft), f(s.inCave), f(s.torpedoActive),
          f(s.bombActive), f(s.enemyShotActive), f(s.flyerActive), f(s.eruptionActive),
          f(s.caveTargetHit), f(s.shipLost)}) {
        if (!line.empty()) line += ' ';
        line += traceNumber(v);
    }
    return line;
}

std::string toneLine(std::uint64_t keyReads, int frequencyHz, int durationUnits) {
    return traceNumber(static_cast<float>(keyReads)) + ' ' +
           traceNumber(static_cast<float>(frequencyHz)) + ' ' +
           traceNumber(static_cast<float>(durationUnits));
}

TraceWriter::TraceWriter(const std::filesystem::path& file)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write " + file.string());
}

void TraceWriter::write(const GameState& s, std::uint64_t keyReads) {
    writeLine(traceLine(s, keyReads));
}

void TraceWriter::writeLine(const std::string& line) {
    out_ << line << "\r\n";
}

void TraceWriter::close() {
    out_ << '\x1a';
    out_.close();
    // A stream keeps its error state, so a write that failed earlier is also reported here.
    if (!out_) throw std::runtime_error("cannot write " + file_.string());
}

}  // namespace seaward
