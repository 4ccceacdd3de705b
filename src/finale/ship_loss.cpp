#include "finale/finale.h"

namespace seaward {

Next loseShip(Game& g) {
    (void)g;
    endGame(g);
}

}  // namespace seaward
