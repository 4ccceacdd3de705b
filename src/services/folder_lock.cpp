/*
 * Lets one process at a time use a folder, through an exclusive flock on a lock file in it, and
 * shares that lock among the process's FolderLock objects. A table under one mutex maps a folder's
 * device and inode to the open descriptor and a use count: constructors count up, destructors
 * count down and close at zero. keep adds a count no destructor takes back, so lockToHandOver can
 * pass the descriptor to another program, where adoptHandedLock enters it in the table again. The
 * lock is advisory, and under Emscripten none is taken.
 */
#include "services/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "services/file_bytes.h"
#include "services/folder_access.h"

namespace seaward {

namespace fs = std::filesystem;

namespace {

struct HeldLock {
    int fd = -1;
    // The FolderLock objects using this entry, plus one once it is kept. An adopted lock starts at
    // 0, before any object uses it.
    int count = 0;
    bool kept = false;
};

using LockKey = std::pair<std::uint64_t, std::uint64_t>;

std::mutex& locksMutex() {
    static std::mutex m;
    return m;
}

std::map<LockKey, HeldLock>& heldLocks() {
    static std::map<LockKey, HeldLock> locks;
    return locks;
}

#ifndef __EMSCRIPTEN__
std::runtime_error lockFailure(const fs::path& folder, const std::string& why) {
    return std::runtime_error(fileMessage(folder / kFolderLockName, why));
}

// The lock file, a plain file of the folder's own; -1 when the folder cannot hold one.
int openLockFile(int folderFd, const fs::path& folder) {
    // O_NONBLOCK keeps a fifo of this name from stalling the open. flock needs no right to write,
    // so a lock file that may only be read is opened that way instead.
    int fd = ::openat(folderFd, kFolderLockName,
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::openat(folderFd, kFolderLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) throw lockFailure(folder, "is a link, which is never followed");
        // The constructor takes -1 to mean that it goes on without a lock, as in a read-only
        // folder that has no lock file yet.
        if (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT) return -1;
        throw lockFailure(folder, std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || st.st_nlink != 1) {
        ::close(fd);
        // Another name of the same file may be anyone's: locking it would lock theirs.
        throw lockFailure(folder, regular ? "has other hard links; remove it, and the next game "
                                            "makes a lock file of its own"
                                          : "is not a regular file; remove it, and the next "
                                            "game makes a lock file of its own");
    }
    return fd;
}

// Empty when the process has ended or its entry cannot be read; holderOf then gives the number
// alone.
std::string processName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Finds the holder in the kernel's list. From "1: FLOCK ADVISORY WRITE 1234 08:01:5678 0 EOF" it
// takes pid 1234 and device 8:1 with inode 5678; the device numbers are hexadecimal, the inode
// decimal. Nothing is returned when no line matches or the list cannot be read.
std::optional<std::string> holderOf(const struct stat& lockFile) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, device;
        long pid = 0;
        if (!(fields >> number >> kind) || kind != "FLOCK") continue;  // "->" marks a waiter
        if (!(fields >> advisory >> mode >> pid >> device)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode != lockFile.st_ino || major != ::major(lockFile.st_dev) ||
            minor != ::minor(lockFile.st_dev))
            continue;
        const std::string name = processName(pid);
        return "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
    }
    return std::nullopt;
}

// Fractions show only when needed: 1500 ms gives "1.5 s", 2000 ms gives "2 s".
std::string seconds(std::chrono::milliseconds ms) {
    std::ostringstream text;
    text << static_cast<double>(ms.count()) / 1000.0 << " s";
    return text.str();
}

// Waits for the lock, saying so once the wait has lasted; throws when it was given up.
bool waitForLock(int fd, const fs::path& folder, const LockWait& wait) {
    using std::chrono::milliseconds;
    // Pauses double from 1 ms to 32 ms and then stay at 50 ms. waited adds up the pauses asked
    // for, not time measured on a clock.
    milliseconds waited{0}, step{1};
    bool said = false;
    for (;;) {
        // Tries without blocking, because a blocking flock would leave no chance to report the
        // wait, give up or run wait.pause.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            const int error = errno;
            throw lockFailure(folder,
                              std::string("cannot be locked (") + std::strerror(error) + ")");
        }
        // Reads through the list of locks, so it is called only when a message is about to be
        // made.
        const auto holder = [&] {
            struct stat st {};
            const auto who = ::fstat(fd, &st) == 0 ? holderOf(st) : std::nullopt;
            return who ? *who : std::string();
        };
        // Tested after a failed try, so a limit of zero still makes one attempt and then gives up
        // without pausing.
        if (wait.giveUpAfter && waited >= *wait.giveUpAfter) {
            const auto who = holder();
            const std::string why =
                "still held after " + seconds(waited) + (who.empty() ? "" : " by " + who);
            throw lockFailure(folder, why + "; gave up waiting");
        }
        if (!said && waited >= wait.sayAfter) {
            std::error_code ec;
            fs::path shown = fs::absolute(folder, ec).lexically_normal();
            if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();
            const auto who = holder();
            const std::string text =
                "waiting for the folder " + shown.string() + ": its lock " + kFolderLockName +
                " is held" + (who.empty() ? std::string(" by another game") : " by " + who) +
                "; nothing is lost meanwhile";
            if (wait.say)
                wait.say(text);
            else
                std::cerr << program_invocation_short_name << ": " << text << std::endl;
            said = true;
        }
        if (wait.pause)
            wait.pause(step);
        else
            std::this_thread::sleep_for(step);
        waited += step;
        step = std::min(step * 2, milliseconds(50));
    }
}
#endif

}  // namespace

FolderLock::FolderLock(const fs::path& folder, const LockWait& wait) {
#ifndef __EMSCRIPTEN__
    const UniqueFd dir = openFolderPath(folder);
    struct stat st {};
    // With no folder to examine, key_ stays empty, and the destructor and keep then do nothing.
    if (!dir.valid() || ::fstat(dir.get(), &st) != 0) return;
    const LockKey key{st.st_dev, st.st_ino};
    std::lock_guard<std::mutex> guard(locksMutex());
    // A flock belongs to one opening of the file, so opening it a second time here would make the
    // process wait for itself. Keying by device and inode finds the entry however the path is
    // spelled. The mutex stays held during the wait, so another thread cannot start a second
    // opening.
    if (auto held = heldLocks().find(key); held != heldLocks().end()) {
        ++held->second.count;
        key_ = key;
        return;
    }
    const int fd = openLockFile(dir.get(), folder);
    if (fd < 0) return;
    try {
        waitForLock(fd, folder, wait);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Entered only once the lock is held, so a wait that throws leaves no entry behind.
    heldLocks()[key] = {fd, 1, false};
    key_ = key;
#else
    (void)folder;  // One page, one game: nothing to wait for.
    (void)wait;
#endif
}

FolderLock::~FolderLock() {
    if (!key_) return;
    std::lock_guard<std::mutex> guard(locksMutex());
    auto held = heldLocks().find(*key_);
    // The entry may be gone already, when releaseFolderLocks has closed everything before this
    // object ends.
    if (held == heldLocks().end() || --held->second.count > 0) return;
    ::close(held->second.fd);  // closing lets the lock go
    heldLocks().erase(held);
}

void FolderLock::keep() {
    if (!key_) return;
    std::lock_guard<std::mutex> guard(locksMutex());
    auto held = heldLocks().find(*key_);
    // The kept flag stops a second call from adding another count.
    if (held == heldLocks().end() || held->second.kept) return;
    held->second.kept = true;
    ++held->second.count;
}

namespace {
bool& keepingForHandOver() {
    static bool keeping = false;
    return keeping;
}
}  // namespace

// Only sets a flag; the count that makes a lock outlast its objects is added by keep.
void keepLocksForHandOver() {
    keepingForHandOver() = true;
}

bool keepsLocksForHandOver() {
    return keepingForHandOver();
}

std::optional<int> lockToHandOver() {
    std::lock_guard<std::mutex> guard(locksMutex());
    std::optional<int> kept;
    for (const auto& [key, lock] : heldLocks()) {
        if (!lock.kept) continue;
        if (kept) return std::nullopt;  // more than one folder: none is handed over
        kept = lock.fd;
    }
    // Clearing close-on-exec leaves the descriptor open in a program started by exec, and the lock
    // goes with it. This waits until the loop has shown that exactly one lock is kept.
    if (kept && ::fcntl(*kept, F_SETFD, 0) != 0) return std::nullopt;
    return kept;
}

// Closes every descriptor whatever its count.
void releaseFolderLocks() {
    std::lock_guard<std::mutex> guard(locksMutex());
    for (const auto& [key, lock] : heldLocks()) ::close(lock.fd);
    heldLocks().clear();
}

bool adoptHandedLock(const fs::path& folder) {
    const char* value = std::getenv(kHandedLockVariable);
    if (!value) return false;
    // Copied before the variable is unset, since the pointer from getenv may not outlast that.
    // Unsetting it keeps the number from being used twice or inherited by programs started later.
    const std::string text = value;
    ::unsetenv(kHandedLockVariable);
#ifndef __EMSCRIPTEN__
    // Six digits at most, so 999999 is the largest value and stoi cannot overflow.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int fd = std::stoi(text);
    const UniqueFd dir = openFolderPath(folder);
    // handed is what the number refers to, file is the lock file found by name, and here is the
    // folder, which gives the table key. The first two must agree in device and inode.
    struct stat handed {
    }, file{}, here{};
    // Only the folder's own lock file: any other descriptor is left as it is.
    if (fd <= 2 || !dir.valid() || ::fstat(fd, &handed) != 0 || !S_ISREG(handed.st_mode) ||
        handed.st_nlink != 1 ||
        ::fstatat(dir.get(), kFolderLockName, &file, AT_SYMLINK_NOFOLLOW) != 0 ||
        file.st_dev != handed.st_dev || file.st_ino != handed.st_ino ||
        ::fstat(dir.get(), &here) != 0)
        return false;
    (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Holding it already, this only confirms it; a free lock is taken, a held one refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    std::lock_guard<std::mutex> guard(locksMutex());
    const LockKey key{here.st_dev, here.st_ino};
    if (heldLocks().count(key)) {
        ::close(fd);
        return true;
    }
    // Count 0, as no object uses it yet: the first FolderLock on this folder makes it 1 and,
    // unless it is kept, lets the lock go when the last one ends.
    heldLocks()[key] = {fd, 0, false};
    return true;
#else
    (void)folder;
    return false;
#endif
}

// Looks at the lock file by name without opening it, so asking neither creates the file nor takes
// the lock.
std::optional<std::string> lockHolder(const fs::path& folder) {
#ifndef __EMSCRIPTEN__
    const UniqueFd dir = openFolderPath(folder);
    struct stat st {};
    if (!dir.valid() || ::fstatat(dir.get(), kFolderLockName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return holderOf(st);
#else
    (void)folder;
    return std::nullopt;
#endif
}

}  // namespace seaward
