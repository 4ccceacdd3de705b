#pragma once

#include <functional>
#include <string>

#include "game/game.h"

namespace seaward {

struct RunResult {
    Outcome outcome = Outcome::Error;
    std::string message;  // the service's message, or the program to start on hand-over
};

// What draws a section screen and names the activity after it: buildSectionScreen, or a
// stand-in where a test or a tool wants a screen of its own.
using BuildScreen = std::function<Next(Game&)>;

// What begins a run and names the activity after it: startUp, or a start of its own that
// goes on from somewhere else (practice).
using StartRun = std::function<Next(Game&)>;

// Start-up, then the activities in turn until the run ends.
RunResult runGame(Game& g);
RunResult runGame(Game& g, const StartRun& start);
// The activities in turn from next on; leaves only by RunEnded (or a host's own exception).
[[noreturn]] void runActivities(Game& g, Next next);
[[noreturn]] void runActivities(Game& g, Next next, const BuildScreen& build);

}  // namespace seaward
