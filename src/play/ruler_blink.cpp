#include "play/play.h"

namespace seaward {

void blinkRuler(Game& g) { (void)g; }

}  // namespace seaward
