#include "finale/finale.h"

namespace seaward {

void finalDive(Game& g) { (void)g; }

}  // namespace seaward
