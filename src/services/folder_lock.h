#pragma once

// The lock of a folder several games play in: a hand-over and its count happen under it,
// one game at a time.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace seaward {

inline constexpr const char* kFolderLockName = ".seaward.lock";
// Names the descriptor of a lock handed to the result program across its start.
inline constexpr const char* kHandedLockVariable = "SEAWARD_FOLDER_LOCK_FD";

// How a wait for the lock goes: it is said after `sayAfter`, and given up after
// `giveUpAfter` when that is set. `pause` waits (a test's virtual clock stands in), `say`
// tells the player.
struct LockWait {
    std::chrono::milliseconds sayAfter{2000};
    std::optional<std::chrono::milliseconds> giveUpAfter;
    std::function<void(std::chrono::milliseconds)> pause;
    std::function<void(const std::string&)> say;
};

// The folder's lock: held from construction to destruction, waiting for another process
// that holds it. Taking it again in the same process (the hand-over inside a holder) only
// counts. A folder that cannot hold a lock file (read-only to this user) is not locked,
// since nothing can be written there either. Throws std::runtime_error naming the lock
// file when it is a link, not a regular file or a file with other hard links, or when the
// wait was given up.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder, const LockWait& wait = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return key_.has_value(); }
    // The lock stays held past this object, until the process ends or starts another
    // program (see lockToHandOver).
    void keep();

  private:
    std::optional<std::pair<std::uint64_t, std::uint64_t>> key_;
};

// A program that starts the main program after a game (rather than a test that ends games
// in its own process) keeps the hand-over's lock for that start.
void keepLocksForHandOver();
bool keepsLocksForHandOver();

// The descriptor of the one lock this process keeps, made to survive the start of the
// next program, or nothing (every other lock is let go).
std::optional<int> lockToHandOver();
// Lets every lock of this process go.
void releaseFolderLocks();

// Takes over the lock the game handed over across this program's start, when the
// descriptor the variable names is the folder's lock file; the next FolderLock of the
// folder then holds it without waiting. The variable is cleared either way.
bool adoptHandedLock(const std::filesystem::path& folder);

// "process 123 (seaward)" holding the folder's lock, when the system tells.
std::optional<std::string> lockHolder(const std::filesystem::path& folder);

}  // namespace seaward
