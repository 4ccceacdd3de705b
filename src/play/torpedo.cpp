#include "play/play.h"

namespace seaward {

void updateTorpedo(Game& g) { (void)g; }

}  // namespace seaward
