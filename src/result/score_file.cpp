#include "result/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "result/game_result.h"
#include "services/file_replace.h"
#include "services/folder_lock.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// A note older readers pass over as a line that is not a game.
constexpr std::string_view kCountedNote = "# counted CHK.GME ";

std::string named(const fs::path& folder, std::string_view name, const std::string& what) {
    return (folder / std::string(name)).string() + ": " + what;
}

// Keeps what a damaged SCORES.TXT held, under the same say over who may read it.
void keepDamaged(const fs::path& folder, const FolderFile& scores) {
    const fs::path file = folder / kScoresFile, bad = folder / kDamagedScoresFile;
    if (scores.status != FileStatus::Read) {
        // Too large to copy: the file itself is moved aside.
        if (std::rename(file.c_str(), bad.c_str()) != 0)
            throw std::runtime_error(named(folder, kScoresFile,
                                           std::string("cannot be kept as ") + kDamagedScoresFile +
                                               " (" + std::strerror(errno) + ")"));
        return;
    }
    struct stat st {};
    const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0600;
    // An older copy would lend its own mode to this one.
    ::unlink(bad.c_str());
    const mode_t was = ::umask(static_cast<mode_t>(~mode & 0777));
    try {
        writeFileAtomically(bad, scores.bytes);
    } catch (...) {
        ::umask(was);
        throw;
    }
    ::umask(was);
}

// Whether the second name holds this very file.
bool pins(const fs::path& folder, const FileIdentity& id) {
    struct stat st {};
    return ::lstat((folder / kCountedCheckFile).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_dev) == id.device &&
           static_cast<std::uint64_t>(st.st_ino) == id.inode;
}

// Gives CHK.GME its second name; false where the folder's file system has no hard links.
bool pin(const fs::path& folder, const FileIdentity& id) {
    (void)removeFolderFile(folder, kCountedCheckFile);
    return ::linkat(AT_FDCWD, (folder / kCheckFile).c_str(), AT_FDCWD,
                    (folder / kCountedCheckFile).c_str(), 0) == 0 &&
           pins(folder, id);
}

}  // namespace

HandOverRead readHandOver(const fs::path& folder) {
    const FolderFile data = readFolderFile(folder, kDataFile, kLargestRead);
    if (data.status != FileStatus::Read) return {std::nullopt, data.message};
    auto game = parseGameResult(data.bytes);
    if (!game)
        return {std::nullopt, named(folder, kDataFile, "no result of a game on its last line")};
    if (const auto why = whyNotAGame(*game)) return {std::nullopt, named(folder, kDataFile, *why)};
    return {std::move(game), {}};
}

std::string formatScoresFile(const std::vector<GameResult>& games,
                             const std::optional<FileIdentity>& counted) {
    std::string text;
    if (counted)
        text += std::string(kCountedNote) + std::to_string(counted->device) + " " +
                std::to_string(counted->inode) + " " + std::to_string(counted->size) + " " +
                std::to_string(counted->modifiedNanos) + "\n";
    return text + formatScores(games);
}

std::optional<FileIdentity> countedCheck(std::string_view text) {
    if (text.substr(0, kCountedNote.size()) != kCountedNote) return std::nullopt;
    const std::string line(text.substr(kCountedNote.size(), text.find('\n') - kCountedNote.size()));
    FileIdentity id;
    unsigned long long device = 0, inode = 0, size = 0;
    long long nanos = 0;
    char end = 0;
    if (std::sscanf(line.c_str(), "%llu %llu %llu %lld%c", &device, &inode, &size, &nanos, &end) !=
        4)
        return std::nullopt;
    id.device = device;
    id.inode = inode;
    id.size = size;
    id.modifiedNanos = nanos;
    return id;
}

ScoreBoard recordGame(const fs::path& folder, const GameResult& game) {
    ScoreBoard board;
    std::optional<FolderLock> lock;
    try {
        lock.emplace(folder);
    } catch (const std::exception& e) {
        board.messages.push_back(e.what());
        return board;
    }

    const FolderFile scores = readFolderFile(folder, kScoresFile, kLargestRead);
    std::optional<FileIdentity> counted;
    bool damaged = false;
    switch (scores.status) {
        case FileStatus::Read: {
            ScoresRead read = readScores(scores.bytes);
            board.games = std::move(read.games);
            counted = countedCheck(scores.bytes);
            for (const std::string& problem : read.problems)
                board.messages.push_back(named(folder, kScoresFile, problem + ", passed over"));
            damaged = !read.problems.empty();
            break;
        }
        case FileStatus::Missing:
            break;
        case FileStatus::TooLarge:
            damaged = true;
            board.messages.push_back(scores.message);
            break;
        default:
            // Not ours to replace: counting now would lose the games it may hold.
            board.messages.push_back(scores.message + "; the scores are left as they are");
            return board;
    }

    const FolderFile check = readFolderFile(folder, kCheckFile, 4096);
    if (check.status == FileStatus::Missing) {
        (void)removeFolderFile(folder, kCountedCheckFile);
        return board;
    }
    if (check.status != FileStatus::Read && check.status != FileStatus::TooLarge) {
        board.messages.push_back(check.message + "; no game counted");
        return board;
    }
    // A removed CHK.GME's inode may come back for the next game within the clock's coarse
    // step, with the same identity; a second name keeps the counted one's inode taken until
    // it is gone, so the note only stands while that name does.
    const bool pinned = pins(folder, check.identity);
    const bool pinnable = pinned || pin(folder, check.identity);
    if (counted != check.identity || (pinnable && !pinned)) {
        std::vector<GameResult> games = board.games;
        addGame(games, game);
        try {
            if (damaged) {
                keepDamaged(folder, scores);
                board.messages.push_back(named(folder, kScoresFile, "kept as ") +
                                         (folder / kDamagedScoresFile).string() +
                                         " before a clean one is written");
            }
            writeFileAtomically(folder / kScoresFile, formatScoresFile(games, check.identity));
        } catch (const std::exception& e) {
            // CHK.GME stays, so the game is counted once the scores can be written.
            board.messages.push_back(e.what());
            return board;
        }
        board.games = std::move(games);
    }
    // Counted now or by a run stopped before it could take CHK.GME away.
    if (!board.games.empty()) board.thisGame = board.games.size() - 1;
    if (const auto why = removeFolderFile(folder, kCheckFile)) board.messages.push_back(*why);
    (void)removeFolderFile(folder, kCountedCheckFile);
    return board;
}

}  // namespace seaward
