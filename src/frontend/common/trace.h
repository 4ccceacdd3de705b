#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_state/game_state.h"

namespace seaward {

// The values of a trace line, in order. In the cavern shipX and shipY are the diver's place.
inline constexpr std::array<const char*, 17> kTraceFields{
    "keyReads",      "section",    "shipX",           "shipY",       "shipsLeft",
    "score",         "killCount",  "shipSpeed",       "facingLeft",  "inCave",
    "torpedoActive", "bombActive", "enemyShotActive", "flyerActive", "eruptionActive",
    "caveTargetHit", "shipLost"};

// A value as printNumber writes it, without the sign place of a value of 0 or more and
// without the trailing blank: "-1", "0", "160.5".
std::string traceNumber(float value);

// One keyboard reading: the values of kTraceFields, one blank between them.
std::string traceLine(const GameState& s, std::uint64_t keyReads);

// One call of the tone service: the readings made so far, the frequency and the units.
std::string toneLine(std::uint64_t keyReads, int frequencyHz, int durationUnits);

// A trace file: a line per reading, written when the reading has been counted and before
// its key is taken, or a tone log, a line per tone call; each line ends in CR LF, and 0x1A
// follows once the run is over.
class TraceWriter {
  public:
    // Throws std::runtime_error when the file cannot be written.
    explicit TraceWriter(const std::filesystem::path& file);
    void write(const GameState& s, std::uint64_t keyReads);
    void writeLine(const std::string& line);
    void close();

  private:
    std::filesystem::path file_;
    std::ofstream out_;
};

}  // namespace seaward
