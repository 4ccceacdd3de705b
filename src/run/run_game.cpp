/*
 * Runs a game as a chain of activities, each returning the Next that picks its successor. The
 * chain has no exit of its own, so a RunEnded thrown inside it becomes the RunResult.
 */
#include "finale/finale.h"
#include "play/play.h"
#include "run/run.h"
#include "sections/sections.h"
#include "startup/start_up.h"

namespace seaward {

void runActivities(Game& g, Next next) {
    runActivities(g, next, buildSectionScreen);
}

void runActivities(Game& g, Next next, const BuildScreen& build) {
    for (;;) {
        switch (next) {
            case Next::BuildSection:
                next = build(g);
                break;
            case Next::FrameLoop:
                next = frameLoop(g);
                break;
            case Next::LoseShip:
                next = loseShip(g);
                break;
        }
    }
}

RunResult runGame(Game& g) {
    return runGame(g, startUp);
}

RunResult runGame(Game& g, const StartRun& start) {
    try {
        // start is called inside the try, so a RunEnded during start-up is reported too.
        runActivities(g, start(g));
    } catch (const RunEnded& end) {
        return {end.outcome(), end.what()};
    }
}

}  // namespace seaward
