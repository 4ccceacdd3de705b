#include "hostiles/hostiles.h"

namespace seaward {

void animateEnemyShips(Game& g) { (void)g; }
void destroyEnemyShip(Game& g, int i) { (void)g, (void)i; }

}  // namespace seaward
