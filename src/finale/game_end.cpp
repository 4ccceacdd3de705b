#include "finale/finale.h"

namespace seaward {

void endGame(Game& g) { g.m.startProgram("MORVANTE"); }

}  // namespace seaward
