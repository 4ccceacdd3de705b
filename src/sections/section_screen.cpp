#include "sections/sections.h"

namespace seaward {

Next buildSectionScreen(Game& g) {
    (void)g;
    return Next::FrameLoop;
}
void drawShip(Game& g) { (void)g; }

}  // namespace seaward
