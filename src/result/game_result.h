#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seaward {

// What the game hands over in DATA.TXT: the first item, then the score, level and cavern
// section on the second line.
struct GameResult {
    std::string player;
    long long score = 0;
    int level = 0;
    int caveSection = -1;
    bool operator==(const GameResult&) const = default;
};

// Reads the hand-over from DATA.TXT's bytes; empty when its last line holds no three numbers.
std::optional<GameResult> parseGameResult(std::string_view dataTxt);

// The result as one line, for a terminal: "Game over. Score 700, level 1, cavern section 3."
std::string resultLine(const GameResult& result);

}  // namespace seaward
