#pragma once

#include "game_state/game_state.h"
#include "services/machine.h"

namespace seaward {

// The context every game step works on: the shared state, the sprites and the machine.
struct Game {
    explicit Game(Machine& machine) : m(machine) {}
    Machine& m;
    GameState s;
    SpriteSet spr;
};

// The activities that hand control to each other and never return to the caller.
enum class Next { BuildSection, FrameLoop, LoseShip };

}  // namespace seaward
