#include "hostiles/hostiles.h"

namespace seaward {

void addHitScore(Game& g) { (void)g; }

}  // namespace seaward
