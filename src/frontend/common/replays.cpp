/*
 * Keeps replays as files whose names carry all that is needed to sort them, so no index has to be
 * stored. saveReplay picks a free stamp, writes the script and prunes; listing parses each name
 * back into an entry and passes over names that do not fit. replayFileName and parseReplayName
 * must therefore change together, or saved replays drop out of the lists and are no longer pruned.
 */
#include "frontend/common/replays.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "services/file_replace.h"
#include "services/folder_access.h"

namespace seaward {
namespace fs = std::filesystem;

namespace {

bool better(const ReplayEntry& a, const ReplayEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.stamp < b.stamp;
}

// Stamps sort as dates; a second game in one second (-2, -3...) after the first.
bool newer(const ReplayEntry& a, const ReplayEntry& b) {
    const std::string da = a.stamp.substr(0, 17), db = b.stamp.substr(0, 17);
    if (da != db) return da > db;
    // Counts compare as numbers, since as text "-10" would come before "-2". A stamp without a
    // count is 1, and the six digits parseReplayName allows keep stoll in range.
    const auto count = [](const std::string& s) {
        return s.size() > 18 ? std::stoll(s.substr(18)) : 1LL;
    };
    return count(a.stamp) > count(b.stamp);
}

}  // namespace

fs::path replaysFolder(const fs::path& playerFolder) {
    return playerFolder / "replays";
}

std::string replayFileName(const std::string& stamp, long long score, int level) {
    return "seaward-" + stamp + "-score-" + std::to_string(score) + "-level-" +
           std::to_string(level) + ".txt";
}

std::optional<ReplayEntry> parseReplayName(const fs::path& file) {
    const std::string base = file.filename().string();
    const std::string head = "seaward-", tail = ".txt", score = "-score-", level = "-level-";
    // The length test comes first: it keeps head and tail from overlapping and the subtraction
    // below from wrapping round.
    if (base.size() < head.size() + tail.size() || base.rfind(head, 0) != 0 ||
        base.compare(base.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    const std::string middle = base.substr(head.size(), base.size() - head.size() - tail.size());
    const auto atScore = middle.find(score);
    // The level is looked for from the score onwards, so a name with the two in reverse order is
    // refused.
    const auto atLevel = middle.find(level, atScore == std::string::npos ? 0 : atScore);
    if (atScore == std::string::npos || atLevel == std::string::npos) return std::nullopt;
    const std::string stamp = middle.substr(0, atScore);
    const std::string scoreText =
        middle.substr(atScore + score.size(), atLevel - atScore - score.size());
    const std::string levelText = middle.substr(atLevel + level.size());
    const auto digits = [](const std::string& t, std::size_t most) {
        return !t.empty() && t.size() <= most &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // YYYY-MM-DD-HHMMSS, and -N (no leading zero) for another game of that second.
    if (stamp.size() < 17 || !digits(stamp.substr(0, 4), 4) || stamp[4] != '-' ||
        !digits(stamp.substr(5, 2), 2) || stamp[7] != '-' || !digits(stamp.substr(8, 2), 2) ||
        stamp[10] != '-' || !digits(stamp.substr(11, 6), 6))
        return std::nullopt;
    if (stamp.size() > 17 &&
        (stamp[17] != '-' || !digits(stamp.substr(18), 6) || stamp.size() < 19 || stamp[18] == '0'))
        return std::nullopt;
    // Twelve digits fit a long long and six an int, so the conversions below cannot overflow. A
    // sign is refused as well.
    if (!digits(scoreText, 12) || !digits(levelText, 6)) return std::nullopt;
    return ReplayEntry{file, stamp, std::stoll(scoreText), std::stoi(levelText)};
}

std::vector<ReplayEntry> listReplays(const fs::path& folder) {
    std::vector<ReplayEntry> found;
    std::error_code ec;
    // A missing folder sets the error code and gives an empty list; an error while stepping ends
    // the list with what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (auto entry = parseReplayName(it->path())) found.push_back(std::move(*entry));
    }
    std::sort(found.begin(), found.end(), newer);
    return found;
}

std::vector<ReplayEntry> bestReplays(const fs::path& folder, std::size_t n) {
    std::vector<ReplayEntry> all = listReplays(folder);
    std::stable_sort(all.begin(), all.end(), better);
    if (all.size() > n) all.resize(n);
    return all;
}

void pruneReplays(const fs::path& folder) {
    const std::vector<ReplayEntry> newest = listReplays(folder);
    std::set<fs::path> kept;
    // The set joins both groups, so a replay in each counts once. Of 70 replays, 50 stay when the
    // ten best are among the newest 50, and 60 when none of them is.
    for (std::size_t i = 0; i < newest.size() && i < kReplaysKept; ++i) kept.insert(newest[i].file);
    for (const ReplayEntry& e : bestReplays(folder, kBestReplaysKept)) kept.insert(e.file);
    for (const ReplayEntry& e : newest) {
        std::error_code ec;
        // A failed removal is passed over, and the file comes up again at the next pruning.
        if (!kept.count(e.file)) fs::remove(e.file, ec);
    }
}

fs::path saveReplay(const fs::path& folder, const std::string& script, long long score, int level,
                    std::time_t when) {
    makeFolders(folder);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    // Another game of the same second (scores differ or not) gets the next count.
    const auto taken = [&](const std::string& s) {
        // Stamps are compared rather than file names, which would differ by score or level even
        // within the same second.
        for (const ReplayEntry& e : listReplays(folder))
            if (e.stamp == s) return true;
        return false;
    };
    std::string unique = stamp;
    for (int n = 2; taken(unique); ++n) unique = std::string(stamp) + "-" + std::to_string(n);
    // A negative score is stored as 0, because parseReplayName would refuse its minus sign and the
    // replay would never be listed.
    const fs::path file = folder / replayFileName(unique, std::max(0LL, score), level);
    writeFileAtomically(file, script);
    // Pruning follows the write, so that the new replay is counted too.
    pruneReplays(folder);
    return file;
}

}  // namespace seaward
