#include "finale/finale.h"

namespace seaward {

void enterCave(Game& g) { (void)g; }
void caveLoop(Game& g) { (void)g; }
void checkDiver(Game& g) { (void)g; }
void hitCaveTarget(Game& g, int i) { (void)g, (void)i; }
void moveCaveBars(Game& g) { (void)g; }
void blinkCaveTargets(Game& g) { (void)g; }

}  // namespace seaward
