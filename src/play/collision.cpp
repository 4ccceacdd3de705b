#include "play/play.h"

namespace seaward {

void checkShipCollision(Game& g) { (void)g; }

}  // namespace seaward
