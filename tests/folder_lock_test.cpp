// The folder's lock: a plain file of its own, a wait that says what it waits for, and the
// hand-over of a held lock to the program started next.
#include "services/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string lockFailure(const fs::path& folder, const LockWait& wait = {}) {
    try {
        FolderLock lock(folder, wait);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Whether a process other than this one could take the lock now.
bool othersCanTake(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open((folder / kFolderLockName).c_str(), O_RDONLY);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FolderLockFile, OnlyAPlainFileWithOneNameIsLockedAndNothingIsChanged) {
    test::TempFolder outside("seaward-lock-outside"), hard("seaward-lock-hard"),
        fifo("seaward-lock-fifo");
    const fs::path other = outside.path() / "someone's file";
    std::ofstream(other) << "theirs";
    ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
    ASSERT_EQ(::link(other.c_str(), (hard.path() / kFolderLockName).c_str()), 0);
    ASSERT_EQ(::mkfifo((fifo.path() / kFolderLockName).c_str(), 0600), 0);
    const std::string remedy = "; remove it, and the next game makes a lock file of its own";
    EXPECT_EQ(lockFailure(hard.path()),
              (hard.path() / kFolderLockName).string() + ": has other hard links" + remedy);
    EXPECT_EQ(lockFailure(fifo.path()),
              (fifo.path() / kFolderLockName).string() + ": is not a regular file" + remedy);
    struct stat st {};
    ASSERT_EQ(::stat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_TRUE(othersCanTake(hard.path())) << "the other name was locked";
}

// The wait runs on a clock of the test's own: said once after two seconds, with the folder
// and the holder, and given up at its bound with a message naming the lock file.
TEST(FolderLockFile, AWaitIsSaidAfterTwoSecondsAndABoundedOneGivesUp) {
    test::TempFolder folder("seaward-lock-wait");
    const int holder = ::open((folder.path() / kFolderLockName).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    milliseconds waited{0}, whenSaid{-1};
    std::vector<std::string> said;
    const LockWait wait{milliseconds(2000), milliseconds(5000),
                        [&](milliseconds step) { waited += step; },
                        [&](const std::string& text) {
                            said.push_back(text);
                            whenSaid = waited;
                        }};
    const std::string message = lockFailure(folder.path(), wait);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_GE(whenSaid, milliseconds(2000));
    EXPECT_LT(whenSaid, milliseconds(2100));
    const std::string who = "by process " + std::to_string(::getpid());
    EXPECT_EQ(said[0], "waiting for the folder " + folder.path().string() + ": its lock " +
                           kFolderLockName + " is held " + who +
                           " (seaward_tests); nothing is lost "
                           "meanwhile");
    EXPECT_GE(waited, milliseconds(5000));
    EXPECT_LT(waited, milliseconds(5100));
    EXPECT_EQ(message.rfind((folder.path() / kFolderLockName).string() + ": still held after 5", 0),
              0u)
        << message;
    EXPECT_NE(message.find(who), std::string::npos) << message;
    EXPECT_NE(message.find("; gave up waiting"), std::string::npos) << message;
    // Without a bound it waits on, and takes the lock once it is let go.
    said.clear();
    waited = milliseconds(0);
    LockWait unbounded = wait;
    unbounded.giveUpAfter.reset();
    unbounded.pause = [&](milliseconds step) {
        waited += step;
        if (waited >= milliseconds(30000)) ::flock(holder, LOCK_UN);
    };
    {
        FolderLock lock(folder.path(), unbounded);
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(said.size(), 1u);
        EXPECT_GE(waited, milliseconds(30000));
    }
    ::close(holder);
}

// The lock a game kept is handed to the program it starts, which holds it without waiting
// and lets it go when it is done; a variable naming anything else is passed over.
TEST(FolderLockFile, AKeptLockIsHandedOverAndTakenOnce) {
    test::TempFolder folder("seaward-lock-handed"), elsewhere("seaward-lock-elsewhere");
    const pid_t game = ::fork();
    if (game == 0) {
        FolderLock lock(folder.path());
        lock.keep();
        const auto fd = lockToHandOver();
        if (!fd) ::_exit(2);
        ::_exit(::fcntl(*fd, F_GETFD) == 0 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a kept lock is not made to survive the start";
    // In this process, as the started program: a descriptor held open across the start.
    const int handed = ::open((folder.path() / kFolderLockName).c_str(), O_RDWR);
    ASSERT_EQ(::flock(handed, LOCK_EX | LOCK_NB), 0);
    ::setenv(kHandedLockVariable, std::to_string(handed).c_str(), 1);
    EXPECT_TRUE(adoptHandedLock(folder.path()));
    EXPECT_EQ(std::getenv(kHandedLockVariable), nullptr);
    EXPECT_FALSE(othersCanTake(folder.path()));
    {
        const LockWait never{milliseconds(0), milliseconds(0), [](milliseconds) {}, {}};
        FolderLock lock(folder.path(), never);  // would give up at once if it had to wait
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(othersCanTake(folder.path()));
    }
    EXPECT_TRUE(othersCanTake(folder.path())) << "the handed lock was kept after the count";
    // A descriptor of another file, or of nothing, is passed over and left open.
    const int stranger = ::open((elsewhere.path() / "file").c_str(), O_RDWR | O_CREAT, 0644);
    for (const std::string& value :
         {std::to_string(stranger), std::string("1"), std::string("x7"), std::string("999")}) {
        ::setenv(kHandedLockVariable, value.c_str(), 1);
        EXPECT_FALSE(adoptHandedLock(folder.path())) << value;
    }
    EXPECT_EQ(::fcntl(stranger, F_GETFD), 0);
    ::close(stranger);
}

}  // namespace
}  // namespace seaward
