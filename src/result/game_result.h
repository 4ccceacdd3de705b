#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/common/best_scores.h"

namespace seaward {

// Reads the hand-over from DATA.TXT's bytes; empty when its last line holds no three numbers.
std::optional<GameResult> parseGameResult(std::string_view dataTxt);

// How far the dive got, as a player says it: "Reached the cavern, fourth stretch".
std::string diveWords(const GameResult& result);

// The result as one line, for a terminal:
// "Game over. Score 700, level 1. Reached the cavern, fourth stretch."
std::string resultLine(const GameResult& result);

}  // namespace seaward
