#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace seaward {

// Every game played in the window is kept as the key script that plays it again, in
// replays/ of the player's folder, named with its date, score and level:
// seaward-2026-12-25-153000-score-1200-level-2.txt (a second game in the same second: -2).
inline constexpr std::size_t kReplaysKept = 50;      // the newest
inline constexpr std::size_t kBestReplaysKept = 10;  // the highest scores, however old

struct ReplayEntry {
    std::filesystem::path file;
    std::string stamp;  // YYYY-MM-DD-HHMMSS and the -N of a second game in that second
    long long score = 0;
    int level = 0;
    bool operator==(const ReplayEntry&) const = default;
};

std::filesystem::path replaysFolder(const std::filesystem::path& playerFolder);

std::string replayFileName(const std::string& stamp, long long score, int level);
// The entry a file name makes, if it is a replay's.
std::optional<ReplayEntry> parseReplayName(const std::filesystem::path& file);

// The replays in the folder, newest first (none when there is no folder).
std::vector<ReplayEntry> listReplays(const std::filesystem::path& folder);
// The n best: the highest score first, of equal scores the older.
std::vector<ReplayEntry> bestReplays(const std::filesystem::path& folder, std::size_t n);

// Removes all but the newest kReplaysKept and the best kBestReplaysKept; only files named
// as replays are touched.
void pruneReplays(const std::filesystem::path& folder);

// Saves the script under the game's name in the folder (made when missing), written beside
// and renamed, then prunes. Throws std::runtime_error naming what failed.
std::filesystem::path saveReplay(const std::filesystem::path& folder, const std::string& script,
                                 long long score, int level, std::time_t when);

}  // namespace seaward
