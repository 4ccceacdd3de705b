#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/game_result.h"

namespace seaward {

// The result screen's own file: the last games, oldest first, one a line as
// "SCORE LEVEL SECTION NAME".
inline constexpr const char* kScoresFile = "SCORES.TXT";
inline constexpr std::size_t kGamesKept = 20;
inline constexpr std::size_t kBestShown = 5;

std::vector<GameResult> parseScores(std::string_view text);
std::string formatScores(const std::vector<GameResult>& games);

// Adds the game, forgetting the oldest beyond kGamesKept.
void addGame(std::vector<GameResult>& games, const GameResult& game);

// Indexes into games of the best scores, highest first (the later game first on a tie).
std::vector<std::size_t> bestGames(const std::vector<GameResult>& games, std::size_t count);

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
