#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/common/best_scores.h"

namespace seaward {

// Reads the hand-over from DATA.TXT's bytes; empty when its last line holds no three numbers.
std::optional<GameResult> parseGameResult(std::string_view dataTxt);

// The result as one line, for a terminal: "Game over. Score 700, level 1, cavern section 3."
std::string resultLine(const GameResult& result);

}  // namespace seaward
