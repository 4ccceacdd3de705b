#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "frontend/common/replays.h"
#include "result/game_result.h"
#include "services/screen.h"

namespace seaward {

// Colour 0 of the result screen shows blue, the sea's colour.
inline constexpr int kResultBackground = 1;

inline constexpr std::size_t kReplaysShown = 3;

// The result screen as a page in the game's font and colours: the result, the best of the
// last games (thisGame marked among them), the best replays to watch (the selected one
// marked, each whose claim --verify confirms with a star) and the keys. The ship is drawn
// when given.
Page resultPage(const GameResult& game, const std::vector<GameResult>& games,
                std::optional<std::size_t> thisGame, const Sprite* ship,
                const std::vector<ReplayEntry>& replays = {}, std::size_t selected = 0,
                const std::vector<bool>& verified = {});

}  // namespace seaward
