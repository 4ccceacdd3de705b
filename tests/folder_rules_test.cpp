// Files in a folder another user may own: only regular files are read, links another user
// planted are refused, what root creates stays the folder owner's, one hand-over at a time.
#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "services/file_replace.h"
#include "services/files.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"
#include "services/run_end.h"
#include "support/run_failure.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// No byte here is text-translated: the CRLF line ends and the closing 0x1A byte must come back
// exactly, so every helper that compares against this works in binary. It differs from kCheck, so
// a test can tell which of the two was written to a place.
const std::string kData = "PLAYER ONE\r\n 700           1             3 \r\n\x1a";
const std::string kCheck = " 1 \r\n\x1a";

class Scratch {
  public:
    explicit Scratch(const std::string& tag)
        : folder_("seaward-rules-" + tag), dir_(folder_.path()) {}
    const fs::path& dir() const { return dir_; }
    // The stream is a temporary, so the file is closed and complete before the path is returned.
    // Binary mode keeps the CR LF pairs as given, and an existing file of that name is
    // overwritten.
    fs::path put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

  private:
    // Declared before dir_ because dir_ is initialised from folder_.path(); members are built in
    // the order of declaration, not in that of the initialiser list.
    test::TempFolder folder_;
    fs::path dir_;
};

// Every entry below dir (links not followed) with its kind, owner and content.
std::string snapshot(const fs::path& dir) {
    std::ostringstream all;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // lstat describes a link itself, so a link swapped for a file, or given another owner,
        // shows up as a difference.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // The mode is printed in octal and the stream set back to decimal for the owner's number.
        // Only regular files are read, because opening a FIFO for reading would wait for a writer.
        all << e.path().string() << " " << std::oct << st.st_mode << std::dec << " " << st.st_uid
            << " " << (S_ISREG(st.st_mode) ? test::readWholeFile(e.path()) : "") << "\n";
    }
    return all.str();
}

// Null when the system has no such user, which SetUp below checks before using it. The result
// points into storage that getpwnam reuses, so callers copy the numbers out at once.
const passwd* nobody() {
    return ::getpwnam("nobody");
}

TEST(FolderRules, OnlyAWholeRegularFileWithinTheCapIsRead) {
    Scratch s("read");
    s.put("DATA.TXT", kData);
    // 101 bytes is one over the cap of 100 used below and EXACT.TXT is right on it, so the pair
    // fixes the limit as inclusive.
    s.put("BIG.TXT", std::string(101, 'x'));
    s.put("EXACT.TXT", std::string(100, 'x'));
    fs::create_directory(s.dir() / "FOLDER.TXT");
    // A FIFO without a writer blocks a plain open for reading, so a reader that did not guard
    // against this would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((s.dir() / "FIFO.TXT").c_str(), 0600), 0);
    fs::create_symlink("DATA.TXT", s.dir() / "LINK.TXT");
    fs::create_symlink("nowhere", s.dir() / "DANGLING.TXT");
    // The link leads to a device that yields bytes without end, so the answer must come from the
    // kind of file and not from reading up to the cap.
    fs::create_symlink("/dev/zero", s.dir() / "ZERO.TXT");
    // A link is judged by what it leads to: LINK.TXT reads like DATA.TXT, a dangling one counts as
    // missing, and one to a device is not regular.
    const struct {
        const char* name;
        FileStatus status;
        const char* says;
    } cases[] = {
        {"DATA.TXT", FileStatus::Read, ""},
        {"LINK.TXT", FileStatus::Read, ""},
        {"EXACT.TXT", FileStatus::Read, ""},
        {"MISSING.TXT", FileStatus::Missing, "File not found"},
        {"DANGLING.TXT", FileStatus::Missing, "File not found"},
        {"FOLDER.TXT", FileStatus::NotRegular, "not a regular file"},
        {"FIFO.TXT", FileStatus::NotRegular, "not a regular file"},
        {"ZERO.TXT", FileStatus::NotRegular, "not a regular file"},
        {"BIG.TXT", FileStatus::TooLarge, "larger than 100 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderFile f = readFolderFile(s.dir(), c.name, 100);
        EXPECT_EQ(f.status, c.status) << f.message;
        if (c.status == FileStatus::Read) {
            EXPECT_EQ(f.bytes, test::readWholeFile(s.dir() / c.name));
            EXPECT_EQ(f.identity.size, f.bytes.size());
            EXPECT_FALSE(f.bytes.empty());
        } else {
            // The message names the path that was asked for, also when a link led elsewhere:
            // ZERO.TXT is reported under its own name, not as /dev/zero.
            EXPECT_EQ(f.message, (s.dir() / c.name).string() + ": " + c.says);
            EXPECT_TRUE(f.bytes.empty());
        }
    }
    // The same file unchanged is the same identity; a replaced one is not.
    const FileIdentity before = readFolderFile(s.dir(), "DATA.TXT", 100).identity;
    // Reading through the link gives the identity of DATA.TXT itself, so it belongs to the file
    // reached and not to the name used.
    EXPECT_EQ(readFolderFile(s.dir(), "LINK.TXT", 100).identity, before);
    // The bytes are the same as before, so the changed identity below can only come from the file
    // having been replaced, not from its content.
    writeFileAtomically(s.dir() / "DATA.TXT", kData);
    EXPECT_NE(readFolderFile(s.dir(), "DATA.TXT", 100).identity, before);
    // Removing a link leaves what it points to.
    EXPECT_FALSE(removeFolderFile(s.dir(), "LINK.TXT"));
    // The link is already gone by this second call, and the result is the same as for the first:
    // an absent file is not reported as a failure.
    EXPECT_FALSE(removeFolderFile(s.dir(), "LINK.TXT"));
    EXPECT_EQ(test::readWholeFile(s.dir() / "DATA.TXT"), kData);
}

TEST(FolderRules, TheLockIsOneHolderAtATimeAndTakenAgainInsideItsHolder) {
    Scratch s("lock");
    const auto othersCanTake = [&] {
        // The child opens the lock file for itself, since a descriptor inherited through fork
        // would share the parent's flock and always succeed. LOCK_NB makes it fail at once rather
        // than wait, and _exit keeps it from running the test program's own exit work.
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open((s.dir() / kFolderLockName).c_str(), O_RDONLY);
            ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that was killed, or could not open the lock file, also counts as unable to take
        // the lock. The final check, which expects true, shows that the probe can succeed at all.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        FolderLock outer(s.dir());
        ASSERT_TRUE(outer.held());
        EXPECT_FALSE(othersCanTake());
        {
            // The hand-over inside a holder of the lock does not wait for itself.
            FolderLock inner(s.dir());
            EXPECT_TRUE(inner.held());
            // The hand-over takes the folder lock by itself, so at this point it is wanted a third
            // time within one process. Were each taking independent, this call would wait for the
            // outer holder for ever.
            replaceFilesInFolder(s.dir(), {{s.dir() / "DATA.TXT", kData}});
        }
        EXPECT_FALSE(othersCanTake()) << "the inner lock let the outer one go";
    }
    // The outer lock went out of scope with the block above, and only then may another process
    // have it.
    EXPECT_TRUE(othersCanTake());
    // A lock file that is a link is never followed, and the hand-over does not go on.
    Scratch t("lock-link");
    // The link leads to a real file in the other folder, so following it would succeed; the
    // refusal must come from its being a link, not from a failed open.
    fs::create_symlink(s.dir() / "DATA.TXT", t.dir() / kFolderLockName);
    const std::string message = failure([&] {
        replaceFilesInFolder(t.dir(), {{t.dir() / "DATA.TXT", kCheck}});
    });
    EXPECT_EQ(message,
              (t.dir() / kFolderLockName).string() + ": is a link, which is never followed");
    EXPECT_EQ(test::readWholeFile(s.dir() / "DATA.TXT"), kData);
    EXPECT_FALSE(fs::exists(t.dir() / "DATA.TXT"));
}

TEST(FolderRules, LeftoversOfKilledRunsAreRemovedAndNothingElse) {
    Scratch s("leftovers");
    // Two shapes count as leftovers, both with a leading dot and a game file's name: one goes on
    // with .seaward-tmp and perhaps numbers, the other with a dot and digits only.
    const char* leftovers[] = {".DATA.TXT.seaward-tmp", ".CHK.GME.seaward-tmp.41.0",
                               ".SCORES.TXT.seaward-tmp.7.3", ".IMAGES.MVT.12345",
                               ".MORVANTE.TXT.9"};
    // Near misses, each off by one detail: no leading dot, letters where digits belong, nothing
    // after the last dot, or digits followed by a letter. So .MORVANTE.TXT.9 goes, but
    // .MORVANTE.TXT. and .DATA.TXT.1a stay.
    const char* kept[] = {"DATA.TXT",     ".IMAGES.MVT.old", ".profile",
                          "IMAGES.MVT.1", "notes",           ".DATA.TXT.",
                          ".IMAGES.MVT.", ".MORVANTE.TXT.",  ".DATA.TXT.1a"};
    for (const char* name : leftovers) s.put(name, "x");
    for (const char* name : kept) s.put(name, "x");
    // The name fits the pattern in full, but it is a folder, and only files are removed.
    fs::create_directory(s.dir() / ".CHK.GME.seaward-tmp.1.1");
    removeLeftoverTemporaries(s.dir());
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(s.dir() / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(s.dir() / name)) << name;
    EXPECT_TRUE(fs::is_directory(s.dir() / ".CHK.GME.seaward-tmp.1.1"));
}

// A chain of links is followed as far as the system itself follows one, and no further.
TEST(FolderRules, AChainOfLinksIsFollowedAsFarAsTheSystemFollowsOne) {
    Scratch s("chain");
    s.put("DATA.TXT", kData);
    // The number of links Linux follows in one lookup. The two ASSERTs below check it against the
    // running system before the program's own following is measured by it.
    constexpr int kSystemMost = 40;
    std::string last = "DATA.TXT";
    // L1 points to DATA.TXT, L2 to L1 and so on, so opening Ln takes n links: L40 is the last that
    // can be opened and L41 is one too many.
    for (int i = 1; i <= kSystemMost + 1; ++i) {
        const std::string name = "L" + std::to_string(i);
        fs::create_symlink(last, s.dir() / name);
        last = name;
    }
    // A link to itself has no end, so it must run into the same limit, and be reported in the same
    // words, as a chain that is merely too long.
    fs::create_symlink("LOOP", s.dir() / "LOOP");
    const std::string most = "L" + std::to_string(kSystemMost);
    const std::string beyond = "L" + std::to_string(kSystemMost + 1);
    ASSERT_EQ(test::readWholeFile(s.dir() / most), kData) << "the system follows fewer";
    ASSERT_EQ(test::readWholeFile(s.dir() / beyond), "") << "the system follows more";

    EXPECT_EQ(readFolderFile(s.dir(), most, 100).bytes, kData);
    EXPECT_EQ(readFileBytes(s.dir() / most, 0, 100), kData);
    for (const std::string& name : {beyond, std::string("LOOP")}) {
        const FolderFile f = readFolderFile(s.dir(), name, 100);
        EXPECT_EQ(f.status, FileStatus::Unreadable) << name;
        EXPECT_EQ(f.message, (s.dir() / name).string() + ": too many levels of symbolic links");
        EXPECT_EQ(
            failure([&] { writeFileAtomically(s.dir() / name, kCheck); }),
            (s.dir() / name).string() + ": cannot be written (too many levels of symbolic links)");
    }
    // Writing through the longest allowed chain replaces the file at its end. Had the write
    // replaced the name it was given, L40 would now be a regular file and DATA.TXT would still
    // hold kData.
    writeFileAtomically(s.dir() / most, kCheck);
    EXPECT_EQ(test::readWholeFile(s.dir() / "DATA.TXT"), kCheck);
    EXPECT_TRUE(fs::is_symlink(s.dir() / most));
}

// What root makes or replaces for a player has the player's owner and group, and the mode
// the player's umask gives, whichever folders it has to make on the way. The group differs
// from the owner's number here, so that one is never taken for the other.
TEST(FolderRules, RootGivesWhatItMakesThePlayersOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    constexpr uid_t kPlayer = 65534;
    constexpr gid_t kGroup = 4242;
    struct Umask {
        mode_t was = ::umask(022);
        ~Umask() { ::umask(was); }
    } umask;
    Scratch rootsOwn("roots-own"), player("players");
    const auto expectOwned = [&](const fs::path& path, mode_t mode) {
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_uid, kPlayer) << path;
        EXPECT_EQ(st.st_gid, kGroup) << path;
        EXPECT_EQ(st.st_mode & 07777, mode) << path;
    };
    // In root's own folder, a file of the player's stays the player's.
    const fs::path kept = rootsOwn.put("DATA.TXT", "old");
    ASSERT_EQ(::chown(kept.c_str(), kPlayer, kGroup), 0);
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    replaceFilesInFolder(rootsOwn.dir(), {{kept, kData}});
    expectOwned(kept, 0640);
    // In the player's folder, what root creates is the player's: the files and the folders
    // made for them. The lock is never given away: another name of it could be anyone's.
    ASSERT_EQ(::chown(player.dir().c_str(), kPlayer, kGroup), 0);
    replaceFilesInFolder(player.dir(),
                         {{player.dir() / "DATA.TXT", kData}, {player.dir() / "CHK.GME", kCheck}});
    expectOwned(player.dir() / "DATA.TXT", 0644);
    expectOwned(player.dir() / "CHK.GME", 0644);
    struct stat lock {};
    ASSERT_EQ(::lstat((player.dir() / kFolderLockName).c_str(), &lock), 0);
    EXPECT_EQ(lock.st_uid, 0u);
    makeFolders(player.dir() / "seaward" / "replays");
    expectOwned(player.dir() / "seaward", 0755);
    expectOwned(player.dir() / "seaward" / "replays", 0755);
}

// Root in a folder that nobody owns, with links nobody planted there.
class RootInAPlayersFolder : public ::testing::Test {
  protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests can rely on
    // being root and on uid_ and gid_ being set. The secret file is written as root and so belongs
    // to root.
    void SetUp() override {
        if (::geteuid() != 0 || !nobody()) GTEST_SKIP() << "needs root and the user nobody";
        uid_ = nobody()->pw_uid;
        gid_ = nobody()->pw_gid;
        ASSERT_EQ(::chown(player_.dir().c_str(), uid_, gid_), 0);
        secret_ = outside_.put("secret", "root's own\n");
        fs::create_directory(outside_.dir() / "folder");
    }
    // A link as the folder's owner would plant it.
    void plant(const std::string& name, const fs::path& to) const {
        fs::create_symlink(to, player_.dir() / name);
        // lchown changes the link itself. A plain chown would follow it and give the target away,
        // leaving the link root's, and then the cases below would test nothing.
        ASSERT_EQ(::lchown((player_.dir() / name).c_str(), uid_, gid_), 0);
    }
    void handOver() const {
        replaceFilesInFolder(player_.dir(), {{player_.dir() / "DATA.TXT", kData},
                                             {player_.dir() / "CHK.GME", kCheck}});
    }
    Scratch player_{"player"};
    Scratch outside_{"outside"};
    fs::path secret_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

TEST_F(RootInAPlayersFolder, EveryPlantedLinkIsRefusedByNameAndNothingOutsideChanges) {
    // The targets cover a file that exists, a name that a followed link would create, and folders
    // given by absolute and by relative path. The last case needs two links, marked by the word
    // hop and built in the loop.
    const struct {
        const char* name;
        const char* file;
        std::string to;
    } cases[] = {
        {"DATA.TXT to a root file", "DATA.TXT", secret_.string()},
        {"CHK.GME to a root file", "CHK.GME", secret_.string()},
        {"CHK.GME dangling", "CHK.GME", (outside_.dir() / "made-by-root").string()},
        {"DATA.TXT to a folder", "DATA.TXT", (outside_.dir() / "folder").string()},
        {"CHK.GME to a folder, relative", "CHK.GME",
         "../" + outside_.dir().filename().string() + "/folder/"},
        {"DATA.TXT a link of root's to one of the player's", "DATA.TXT", "hop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(player_.dir())) fs::remove(e.path());
        // The other of the two game files is an ordinary one, so each case has just one name that
        // can be refused.
        player_.put(c.file == std::string("DATA.TXT") ? "CHK.GME" : "DATA.TXT", kData);
        if (c.to == "hop") {
            // DATA.TXT is root's link and leads to hop, which is the player's link to the secret.
            // The first step alone would be allowed, so every link on the way has to be judged,
            // yet the message names DATA.TXT, the name asked for.
            fs::create_symlink("hop", player_.dir() / c.file);  // root's: followed
            plant("hop", secret_);
        } else {
            plant(c.file, c.to);
        }
        // Taken after the link is planted and just before the hand-over, so that any difference in
        // bytes, mode, owner or entries is the hand-over's doing.
        const std::string outside = snapshot(outside_.dir());
        const std::string message = failure([&] { handOver(); });
        EXPECT_NE(message.find((player_.dir() / c.file).string() +
                               ": cannot be written (it is a link of nobody"),
                  std::string::npos)
            << message;
        EXPECT_EQ(snapshot(outside_.dir()), outside);
        const FolderFile read = readFolderFile(player_.dir(), c.file, 1000);
        EXPECT_EQ(read.status, FileStatus::LinkRefused) << read.message;
        EXPECT_NE(read.message.find(c.file), std::string::npos);
        EXPECT_TRUE(read.bytes.empty());
        // readFileBytes has no status to return, so here the same refusal arrives as a failure
        // with a message.
        EXPECT_NE(failure([&] {
                      (void)readFileBytes(player_.dir() / c.file, 0, 1000);
                  }).find("it is a link of nobody"),
                  std::string::npos);
    }
}

TEST_F(RootInAPlayersFolder, AMainProgramLinkTheOwnerPlantedIsNotStarted) {
    const fs::path program = outside_.put("program", "#!/bin/sh\n");
    // The target can be executed, so the link's owner is the only ground left for refusing it.
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    plant("MORVANTE", program);
    EXPECT_EQ(failure([&] { (void)resolveProgram(player_.dir(), "MORVANTE", std::nullopt); }),
              (player_.dir() / "MORVANTE").string() +
                  ": cannot be started (it is a link of nobody in a folder of nobody, which "
                  "root does not follow)");
    // Root's own link there, or a program named on the command line, is started.
    fs::remove(player_.dir() / "MORVANTE");
    fs::create_symlink(program, player_.dir() / "MORVANTE");
    // The result is the path of the link, not of the program it leads to.
    EXPECT_EQ(resolveProgram(player_.dir(), "MORVANTE", std::nullopt), player_.dir() / "MORVANTE");
    // This is the player's link, like the refused one above, but the third argument names it
    // outright and that choice overrides the refusal.
    plant("MENU", program);
    EXPECT_EQ(resolveProgram(player_.dir(), "MENU", player_.dir() / "MENU"),
              player_.dir() / "MENU");
}

// In a folder of root's that others may write in (as /tmp is), a link another user made
// is neither read, written through nor started; once no one else may write there, root's
// own folder is its own to follow.
TEST_F(RootInAPlayersFolder, ALinkOfAnotherUserInRootsSharedFolderIsNotFollowed) {
    Scratch shared("shared");
    ASSERT_EQ(::chmod(shared.dir().c_str(), 01777), 0);
    const fs::path program = outside_.put("program", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    for (const auto& [name, to] :
         {std::pair{"DATA.TXT", secret_}, std::pair{"MORVANTE", program}}) {
        fs::create_symlink(to, shared.dir() / name);
        ASSERT_EQ(::lchown((shared.dir() / name).c_str(), uid_, gid_), 0);
    }
    const std::string refused =
        "it is a link of nobody in a folder of root, which root does not follow";
    EXPECT_EQ(readFolderFile(shared.dir(), "DATA.TXT", 100).status, FileStatus::LinkRefused);
    EXPECT_NE(failure([&] {
                  replaceFilesInFolder(shared.dir(), {{shared.dir() / "DATA.TXT", kData}});
              }).find(refused),
              std::string::npos);
    EXPECT_EQ(failure([&] { (void)resolveProgram(shared.dir(), "MORVANTE", std::nullopt); }),
              (shared.dir() / "MORVANTE").string() + ": cannot be started (" + refused + ")");
    EXPECT_EQ(test::readWholeFile(secret_), "root's own\n");
    ASSERT_EQ(::chmod(shared.dir().c_str(), 0755), 0);
    EXPECT_EQ(readFolderFile(shared.dir(), "DATA.TXT", 100).status, FileStatus::Read);
}

// In the folder played in, what lies below it (the replays' folder) is made and reached
// through its descriptor by the same rule: another user's link there leads nowhere.
TEST_F(RootInAPlayersFolder, FoldersBelowTheFolderPlayedInFollowTheSameRule) {
    Scratch shared("shared-below");
    ASSERT_EQ(::chmod(shared.dir().c_str(), 01777), 0);
    fs::create_symlink(outside_.dir() / "folder", shared.dir() / "replays");
    ASSERT_EQ(::lchown((shared.dir() / "replays").c_str(), uid_, gid_), 0);
    fs::create_symlink(outside_.dir() / "folder", shared.dir() / "roots");
    const pid_t child = ::fork();
    if (child == 0) {
        // The anchor is the whole process's: a child of its own keeps it from other tests.
        playInFolder(shared.dir(), reachFolder(shared.dir()));
        int faults = 0;
        try {
            makeFolders(shared.dir() / "replays");
            faults |= 1;
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()) !=
                (shared.dir() / "replays").string() + ": a link on the way is not followed")
                faults |= 2;
        }
        if (failure([&] { writeFileAtomically(shared.dir() / "replays" / "a.keys", "x"); }).empty())
            faults |= 4;
        makeFolders(shared.dir() / "made" / "deeper");
        writeFileAtomically(shared.dir() / "roots" / "b.keys", "root's own link");
        ::_exit(faults);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_directory(shared.dir() / "made" / "deeper"));
    EXPECT_FALSE(fs::exists(outside_.dir() / "folder" / "a.keys"));
    EXPECT_EQ(test::readWholeFile(outside_.dir() / "folder" / "b.keys"), "root's own link");
}

// The player's links to the installation's files (as the lay-out makes them) are read and
// started by root too, never written through.
TEST_F(RootInAPlayersFolder, ThePlayersLinksToTheInstallationAreReadNeverWritten) {
    const fs::path installed = outside_.put("IMAGES.MVT", "installed");
    // Only this one target is registered. The link to secret_ below is planted in the same way and
    // stays refused, which shows that the exception goes by target and not by folder or owner.
    trustLinksTo(installed);
    plant("IMAGES.MVT", installed);
    plant("MORVANTE.TXT", secret_);
    EXPECT_EQ(readFolderFile(player_.dir(), "IMAGES.MVT", 100).bytes, "installed");
    EXPECT_EQ(readFolderFile(player_.dir(), "MORVANTE.TXT", 100).status, FileStatus::LinkRefused);
    EXPECT_EQ(readFileBytes(player_.dir() / "IMAGES.MVT", 0, 100), "installed");
    // The same registered target under a name that the hand-over writes: the exception covers
    // reading only.
    plant("DATA.TXT", installed);
    EXPECT_NE(
        failure([&] { handOver(); }).find("DATA.TXT: cannot be written (it is a link of nobody"),
        std::string::npos);
    EXPECT_EQ(test::readWholeFile(installed), "installed");
}

TEST_F(RootInAPlayersFolder, RootsOwnLinksAndThePlayersOwnGamesStillWork) {
    // A link root made there is followed.
    const fs::path kept = player_.dir() / "kept.txt";
    std::ofstream(kept) << "old";
    ASSERT_EQ(::chown(kept.c_str(), uid_, gid_), 0);
    fs::create_symlink("kept.txt", player_.dir() / "DATA.TXT");
    handOver();
    EXPECT_EQ(test::readWholeFile(kept), kData);
    fs::remove(player_.dir() / "DATA.TXT");
    player_.put("CHK.GME", "left by an earlier root game");  // root's, as before the mend
    handOver();
    // What root made there is the player's, but for the lock, which stays root's and which
    // the player still locks; the player's next hand-over (links of their own in their own
    // folder included) succeeds.
    struct stat lock {};
    ASSERT_EQ(::lstat((player_.dir() / kFolderLockName).c_str(), &lock), 0);
    EXPECT_EQ(lock.st_uid, 0u);
    for (const char* name : {"DATA.TXT", "CHK.GME", "kept.txt"}) {
        struct stat st {};
        ASSERT_EQ(::lstat((player_.dir() / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_uid, uid_) << name;
        EXPECT_EQ(st.st_gid, gid_) << name;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(gid_) != 0 || ::setuid(uid_) != 0) ::_exit(3);
        try {
            ::unlink((player_.dir() / "CHK.GME").c_str());
            ::symlink("kept.txt", (player_.dir() / "CHK.GME").c_str());
            handOver();
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::readWholeFile(kept), kCheck);
}

// Mode, ACL and extended attributes of a replaced file, and a file with other names.
TEST(FolderRules, AReplacedFileKeepsItsMetadataAndOtherNamesKeepTheOldBytes) {
    Scratch s("metadata");
    const fs::path data = s.put("DATA.TXT", "old");
    ASSERT_EQ(::chmod(data.c_str(), 0640), 0);
    // The length 4 leaves out the terminating zero; the zeroed buffer further down supplies one
    // for the string comparison. Not every file system has user attributes, hence the skip.
    if (::setxattr(data.c_str(), "user.seaward.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    // With an ACL the group bits of the mode show the mask, so rw-, mask r-- and --- still read as
    // 0640, the mode checked after the replacement.
    acl_t acl = ::acl_from_text("u::rw-,u:65534:r--,g::r--,m::r--,o::---");
    ASSERT_NE(acl, nullptr);
    // A file system may hold attributes but no ACLs; then only the ACL comparison below is left
    // out.
    const bool acls = ::acl_set_file(data.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    const fs::path other = s.dir() / "other-name";
    // Both names share one file until the hand-over, which puts a new file under DATA.TXT and
    // leaves the old one to this name. That parting is what the warning on standard error reports.
    fs::create_hard_link(data, other);
    ::testing::internal::CaptureStderr();
    replaceFilesInFolder(s.dir(), {{data, kData}});
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::readWholeFile(data), kData);
    EXPECT_EQ(test::readWholeFile(other), "old");
    EXPECT_NE(warned.find(data.string() + ": has 1 other hard link"), std::string::npos) << warned;
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    char note[16] = {};
    EXPECT_EQ(::getxattr(data.c_str(), "user.seaward.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
    if (acls) {
        acl_t now = ::acl_get_file(data.c_str(), ACL_TYPE_ACCESS);
        ASSERT_NE(now, nullptr);
        // Numeric ids keep the text the same on every machine; otherwise 65534 would be printed as
        // whatever user name it has there.
        char* text = ::acl_to_any_text(now, nullptr, ',', TEXT_NUMERIC_IDS);
        EXPECT_STREQ(text, "user::rw-,user:65534:r--,group::r--,mask::r--,other::---");
        ::acl_free(text);
        ::acl_free(now);
    }
    // A set-id bit is never carried over, and a wider mode never results.
    ASSERT_EQ(::chmod(data.c_str(), 04600), 0);
    replaceFilesInFolder(s.dir(), {{data, kData}});
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace seaward
