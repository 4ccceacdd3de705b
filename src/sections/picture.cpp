#include "sections/sections.h"

namespace seaward {

void drawPicture(Game& g, int n) {
    g.m.drawScript(g.m.readRecord("MORVANTE.TXT", n));
}

}  // namespace seaward
