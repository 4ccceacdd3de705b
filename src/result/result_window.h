#pragma once

#include <optional>

#include "services/screen.h"

namespace seaward {

enum class ResultChoice { PlayAgain, Quit };

// Shows the page in a window until Enter (play again) or Esc (quit). Empty when no window
// can be opened here.
std::optional<ResultChoice> showResultWindow(const Page& page, int background);

}  // namespace seaward
