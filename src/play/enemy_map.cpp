#include "play/play.h"

namespace seaward {

void toggleEnemyMap(Game& g) { (void)g; }

}  // namespace seaward
