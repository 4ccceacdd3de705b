#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"

namespace seaward {

// What came of playing a few readings ahead on a copy of the game.
struct RehearsalOutcome {
    bool lost = false;              // a ship was lost (or marked lost) within the horizon
    bool ended = false;             // the run ended (game over or hand-over) within the horizon
    bool visitEnded = false;        // a cavern visit it began in was completed
    std::size_t firstLossRead = 0;  // in the cavern: the reading at which a diver was first lost
    std::size_t reads = 0;          // readings reached before the horizon or the end
    GameState state;                // the copy's state when it stopped
    Page page{};                    // and its screen
};

// A copy of the machine and the game to try moves out on: it writes no file and has no
// reading limit, so nothing it does reaches the real run.
struct GameCopy {
    GameCopy(const Machine& machine, const Game& game, Host* host = nullptr);
    Machine machine;
    Game game;
};

// Continues the copied game from inside the keyboard reading the real game is in now.
using ResumeFromRead = std::function<void(Game&)>;

// Plays keys[i] just before the i-th reading from now (keys[0] the one in progress) on a copy
// of the machine and game, for horizon readings, leaving the real ones untouched.
RehearsalOutcome rehearse(const Machine& machine, const Game& game, const ResumeFromRead& resume,
                          const std::vector<std::string>& keys, std::size_t horizon);

// The sea's continuation: the rest of the pass from the ship's steering on.
void resumeSea(Game& g);
// The cavern's continuation: the rest of the frame from the diver's move on.
void resumeCave(Game& g);

}  // namespace seaward
