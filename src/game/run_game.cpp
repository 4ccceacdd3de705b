/*
 * Runs one game from start-up to its end, each activity naming the one that follows. The loop has
 * no exit of its own: a result comes only from a thrown RunEnded.
 */
#include "finale/finale.h"
#include "game/game.h"
#include "play/play.h"
#include "sections/sections.h"
#include "startup/start_up.h"

namespace seaward {

RunResult runGame(Game& g) {
    try {
        Next next = startUp(g);
        for (;;) {
            switch (next) {
                case Next::BuildSection: next = buildSectionScreen(g); break;
                case Next::FrameLoop: next = frameLoop(g); break;
                case Next::LoseShip: next = loseShip(g); break;
            }
        }
    } catch (const RunEnded& end) {
        return {end.outcome(), end.what()};
    }
}

}  // namespace seaward
