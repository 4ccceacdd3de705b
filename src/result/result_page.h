#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "result/game_result.h"
#include "services/screen.h"

namespace seaward {

// Colour 0 of the result screen shows blue, the sea's colour.
inline constexpr int kResultBackground = 1;

// The result screen as a page in the game's font and colours: the result, the best of the
// last games (thisGame marked among them) and the keys. The ship is drawn when given.
Page resultPage(const GameResult& game, const std::vector<GameResult>& games,
                std::optional<std::size_t> thisGame, const Sprite* ship);

}  // namespace seaward
