#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "frontend/common/best_scores.h"

namespace seaward {

// The games as the result screen shows them, this game among them once counted.
struct ScoreBoard {
    std::vector<GameResult> games;
    std::optional<std::size_t> thisGame;
};
// Counts the game in folder's SCORES.TXT when CHK.GME says it has just ended, and takes
// CHK.GME away so that a second look does not count it twice.
ScoreBoard recordGame(const std::filesystem::path& folder, const GameResult& game);

// A missing file is no games yet.
std::vector<GameResult> loadScores(const std::filesystem::path& file);
void saveScores(const std::filesystem::path& file, const std::vector<GameResult>& games);

}  // namespace seaward
