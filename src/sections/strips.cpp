#include "sections/sections.h"

namespace seaward {

void drawWestStrip(Game& g) { (void)g; }
void drawEastStrip(Game& g) { (void)g; }
void drawRuler(Game& g) { (void)g; }

}  // namespace seaward
