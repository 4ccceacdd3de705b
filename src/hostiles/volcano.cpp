#include "hostiles/hostiles.h"

namespace seaward {

void updateEruption(Game& g) { (void)g; }
void resetEruption(Game& g) { (void)g; }

}  // namespace seaward
