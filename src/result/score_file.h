#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/best_scores.h"
#include "services/folder_access.h"

namespace seaward {

// No file the result program reads is larger than the game's own text files may be.
inline constexpr std::size_t kLargestRead = 16 * 1024 * 1024;
inline constexpr const char* kCheckFile = "CHK.GME";
inline constexpr const char* kDataFile = "DATA.TXT";
// A second name of the CHK.GME being counted, until it is taken away.
inline constexpr const char* kCountedCheckFile = ".CHK.GME.counted";

// DATA.TXT's result, or why there is none, in a message naming the file.
struct HandOverRead {
    std::optional<GameResult> game;
    std::string message;
};
HandOverRead readHandOver(const std::filesystem::path& folder);

// The games as the result screen shows them, this game among them once counted, and what
// went wrong on the way, each message naming its file.
struct ScoreBoard {
    std::vector<GameResult> games;
    std::optional<std::size_t> thisGame;
    std::vector<std::string> messages;
};

// Counts the game in folder's SCORES.TXT when a CHK.GME says it has just ended, then takes
// CHK.GME away. SCORES.TXT notes which CHK.GME it counted, so a CHK.GME left by a run that
// was stopped in between is taken away without being counted again.
ScoreBoard recordGame(const std::filesystem::path& folder, const GameResult& game);

// SCORES.TXT's text: the CHK.GME counted last, then the games.
std::string formatScoresFile(const std::vector<GameResult>& games,
                             const std::optional<FileIdentity>& counted);
std::optional<FileIdentity> countedCheck(std::string_view scoresText);

}  // namespace seaward
