#include "hostiles/hostiles.h"

namespace seaward {

void updateBomb(Game& g) { (void)g; }
void updateEnemyFire(Game& g) { (void)g; }

}  // namespace seaward
