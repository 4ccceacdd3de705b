#pragma once

#include <cstddef>
#include <optional>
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

// What a game can hand over. Points come in hundreds (a hit) and in 500 times a cavern
// target's number; a score from ten million on is printed in exponent form, to seven
// digits. The single-precision score stops growing at 2^36, where even a target's 3000
// points are less than half a step, so nothing beyond that printed value is a score.
inline constexpr long long kScorePrintedInFull = 10'000'000;
inline constexpr long long kHighestScore = 68'719'480'000;
inline constexpr int kHighestLevel = 9'999'999;
inline constexpr int kCaveTargets = 6;
inline constexpr int kCaveTargetPoints = 500;

// Why the numbers are none a game can end with, in words; nothing when they are.
std::optional<std::string> whyNotAGame(const GameResult& game);

// The result screen's own file: the last games, oldest first, one a line as
// "SCORE LEVEL SECTION NAME". Lines starting with '#' are the file's own notes.
inline constexpr const char* kScoresFile = "SCORES.TXT";
inline constexpr std::size_t kGamesKept = 20;
inline constexpr std::size_t kBestShown = 5;
inline constexpr std::size_t kLongestName = 255;
// Where a damaged SCORES.TXT is kept before a clean one takes its place.
inline constexpr const char* kDamagedScoresFile = "SCORES.TXT.bad";

struct ScoresRead {
    std::vector<GameResult> games;
    std::vector<std::string> problems;  // "line N: why", for each line passed over
};
// Lines that are not a game (damaged, edited by hand, numbers no game gives) are passed over.
ScoresRead readScores(std::string_view text);
std::vector<GameResult> parseScores(std::string_view text);
std::string formatScores(const std::vector<GameResult>& games);

// Adds the game, forgetting the oldest beyond kGamesKept.
void addGame(std::vector<GameResult>& games, const GameResult& game);

// A game counted in what a SCORES.TXT held: the games and the file's new text, with the
// lines that were passed over (the old text is then worth keeping as kDamagedScoresFile).
struct ScoresCounted {
    std::vector<GameResult> games;
    std::string text;
    std::vector<std::string> problems;
};
ScoresCounted countGameIn(std::string_view scoresText, const GameResult& game);

// Indexes into games of the best scores, highest first (the later game first on a tie).
std::vector<std::size_t> bestGames(const std::vector<GameResult>& games, std::size_t count);

}  // namespace seaward
