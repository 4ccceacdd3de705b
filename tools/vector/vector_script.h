#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen.h"
#include "services/text.h"

namespace seaward::vector {

// One call of a .vec file: the call's name and its words, strings without their quotes.
struct Call {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

// Parses a .vec text; a malformed line ends with RunEnded naming the line.
std::vector<Call> parseVector(std::string_view text);
std::vector<Call> readVectorFile(const std::string& path);

// The screen a graphics vector draws on, with its text cursor and captured sprites.
struct GraphicsRun {
    Screen screen;
    Text text{screen};
    std::map<std::string, Sprite> sprites;
};

void runGraphics(const std::vector<Call>& calls, GraphicsRun& run);

// Runs a write vector on a fresh file and gives the bytes closing leaves.
std::string runWrite(const std::vector<Call>& calls);

// The characters read back from every text cell, in the .cells layout (25 lines of 40).
std::string readCells(const Screen& screen);

// A decimal text as the 32-bit float the machine would hold; bad text ends the run.
float parseSingle(const std::string& decimal);

}  // namespace seaward::vector
