#pragma once

#include <string>

#include "frontend/common/overlay.h"
#include "frontend/common/settings.h"
#include "frontend/web/page_calls.h"

namespace seaward {

// Where the page writes the game's keys as its keys panel binds them, "left=A" a line.
inline constexpr const char* kBoundKeysFile = "/bound-keys";

// The bindings such a file gives; an action it does not name, or names with a key no key
// of the page's could be called, keeps its default.
GameKeyBindings boundKeysFrom(const std::string& text);

// The start card for the controls in the player's hands (keys, a gamepad or the touch pad),
// the keys as the page binds them now.
StartCard pageCard(PageInput input);

}  // namespace seaward
