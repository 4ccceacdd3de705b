#pragma once

#include "frontend/common/overlay.h"
#include "frontend/web/page_calls.h"

namespace seaward {

// The start card for the controls in the player's hands: keys, a gamepad or the touch pad.
StartCard pageCard(PageInput input);

}  // namespace seaward
