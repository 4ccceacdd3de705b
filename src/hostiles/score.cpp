/*
 * Each call is worth 100 points and reprints the score at once.
 */
#include "hostiles/hostiles.h"

namespace seaward {

void addHitScore(Game& g) {
    g.s.score = g.s.score + 100;
    g.m.locate(25, 9);
    g.m.printNumber(g.s.score);
}

}  // namespace seaward
