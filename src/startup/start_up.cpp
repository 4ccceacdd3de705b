#include "startup/start_up.h"

namespace seaward {

Next startUp(Game& g) {
    (void)g;
    return Next::BuildSection;
}
void calibrateJoystick(Game& g) { (void)g; }
void captureSprites(Game& g) { (void)g; }
void buildSinePath(Game& g) { (void)g; }

}  // namespace seaward
