/*
 * Reports a latched button press once, however often it was pressed.
 */
#include "services/joystick.h"

namespace seaward {

int Joystick::askButton(int which) {
    bool& latch = which == 0 ? latchedA_ : latchedB_;
    const bool pressed = latch;
    latch = false;
    return pressed ? -1 : 0;
}

}  // namespace seaward
