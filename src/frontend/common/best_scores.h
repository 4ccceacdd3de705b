#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace seaward {

// One game as the game hands it over and the scores file keeps it.
struct GameResult {
    std::string player;
    long long score = 0;
    int level = 0;
    int caveSection = -1;
    bool operator==(const GameResult&) const = default;
};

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

}  // namespace seaward
