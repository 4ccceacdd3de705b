// The hand-over files when the disk misbehaves or the run is killed: a clear message that
// names the file, and the pair either wholly the previous game's or wholly this one's.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/file_replace.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"
#include "services/run_end.h"
#include "support/run_failure.h"
#include "support/scratch_mount.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

const std::string kOldData = "\"PLAYER ONE\"\r\n 100          1             0 \r\n\x1a";
const std::string kNewData = "PLAYER ONE\r\n 123400        2             3 \r\n\x1a";
const std::string kCheck = " 1 \r\n\x1a";

std::string slurp(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec))) return "(missing)";
    return test::readWholeFile(p);
}

int entries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename() != "filler" && e.path().filename() != kFolderLockName;
    return n;
}

// A data folder holding the previous game's pair (or its DATA.TXT alone, when the main
// program has taken CHK.GME away).
struct DataFolder {
    explicit DataFolder(const std::string& tag, bool oldCheck = true)
        : folder("seaward-handover-" + tag), dir(folder.path()) {
        std::ofstream(dir / "DATA.TXT", std::ios::binary) << kOldData;
        if (oldCheck) std::ofstream(dir / "CHK.GME", std::ios::binary) << kCheck;
    }
    void handOver() const { replaceFilesInFolder(dir, {{data(), kNewData}, {check(), kCheck}}); }
    fs::path data() const { return dir / "DATA.TXT"; }
    fs::path check() const { return dir / "CHK.GME"; }
    // "old", "new", "data ahead" (the new DATA.TXT, CHK.GME not yet there) or what is wrong.
    std::string pair(bool oldCheck = true) const {
        const std::string d = slurp(data()), c = slurp(check());
        const std::string before = oldCheck ? kCheck : "(missing)";
        if (d == kOldData && c == before) return "old";
        if (d == kNewData && c == kCheck) return "new";
        if (d == kNewData && c == before) return "data ahead";
        return "mixed: DATA.TXT " + d + ", CHK.GME " + c;
    }
    int temporaries() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find("seaward-tmp") != std::string::npos;
        return n;
    }
    test::TempFolder folder;
    fs::path dir;
};

// The steps of a whole hand-over, as the fault hook sees them.
int handOverSteps() {
    DataFolder folder("count");
    int steps = 0;
    setReplaceStepHook([&](ReplaceStep, const fs::path&) { return ++steps, 0; });
    folder.handOver();
    setReplaceStepHook(nullptr);
    return steps;
}

TEST(HandOverFaults, AFailureAtAnyStepLeavesTheOldPairAndNoTemporary) {
    const int steps = handOverSteps();
    ASSERT_EQ(steps, 12);  // 4 for each file, then each rename and the folder after it
    for (const bool oldCheck : {true, false}) {
        for (int k = 0; k < steps; ++k) {
            SCOPED_TRACE("failing step " + std::to_string(k) + (oldCheck ? "" : ", no CHK.GME"));
            DataFolder folder("fail", oldCheck);
            int step = 0;
            fs::path failed;
            setReplaceStepHook([&](ReplaceStep, const fs::path& target) {
                if (step++ != k) return 0;
                failed = target;
                return EIO;
            });
            const std::string message = failure([&] { folder.handOver(); });
            setReplaceStepHook(nullptr);
            EXPECT_EQ(folder.temporaries(), 0);
            if (k < 9) {
                // Preparing either file, or putting DATA.TXT in place.
                EXPECT_EQ(folder.pair(oldCheck), "old");
                EXPECT_NE(message.find(failed.string() + ": cannot be written ("),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find("Input/output error"), std::string::npos) << message;
            } else if (k == 9 || k == 11) {
                // Both are in place; only flushing the folder failed.
                EXPECT_EQ(message, "");
                EXPECT_EQ(folder.pair(oldCheck), "new");
            } else {
                // CHK.GME could not be put in place: it never vouches for an old DATA.TXT
                // (and the old one holds the same bytes).
                EXPECT_EQ(folder.pair(oldCheck), oldCheck ? "new" : "data ahead");
                EXPECT_NE(message.find("CHK.GME: cannot be written (replacing"), std::string::npos)
                    << message;
            }
        }
    }
}

TEST(HandOverFaults, AKillAtAnyStepLeavesAWholePairAndAtMostOneTemporaryEach) {
    const int steps = handOverSteps();
    for (const bool oldCheck : {true, false}) {
        for (int k = 0; k <= steps; ++k) {
            SCOPED_TRACE("killed before step " + std::to_string(k) +
                         (oldCheck ? "" : ", no CHK.GME"));
            DataFolder folder("kill", oldCheck);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int step = 0;
                setReplaceStepHook([&](ReplaceStep, const fs::path&) {
                    if (step++ == k) ::raise(SIGKILL);
                    return 0;
                });
                folder.handOver();
                ::raise(SIGKILL);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // With the old CHK.GME there, its bytes are the new ones: every kill leaves a
            // whole pair. Without it, DATA.TXT may be ahead, never behind.
            const std::string pair = folder.pair(oldCheck);
            // Killed after DATA.TXT's rename (its folder sync, then CHK.GME's rename).
            if (oldCheck || (k != 9 && k != 10)) {
                EXPECT_EQ(pair, k < 9 ? "old" : "new");
            } else {
                EXPECT_EQ(pair, "data ahead");
            }
            EXPECT_LE(folder.temporaries(), 2);
            for (const auto& e : fs::directory_iterator(folder.dir)) {
                const bool temporary =
                    e.path().filename().string().find("seaward-tmp") != std::string::npos;
                EXPECT_TRUE(!temporary || fs::is_regular_file(fs::symlink_status(e.path())))
                    << e.path();
            }
            // The next hand-over takes the leftovers' places.
            folder.handOver();
            EXPECT_EQ(folder.pair(), "new");
            EXPECT_EQ(folder.temporaries(), 0);
        }
    }
}

void putOldPair(const fs::path& dir) {
    std::ofstream(dir / "DATA.TXT", std::ios::binary) << kOldData;
    std::ofstream(dir / "CHK.GME", std::ios::binary) << " 0 \r\n\x1a";
}

TEST(HandOverFaults, AFullDiskKeepsTheOldPairWhicheverFileDoesNotFit) {
    // No room at all; room for the DATA.TXT temporary but not for CHK.GME's.
    for (const int spare : {0, 1}) {
        SCOPED_TRACE(std::to_string(spare) + " blocks free");
        ScratchMount scratch("size=64k");
        ASSERT_TRUE(scratch.mounted()) << scratch.why();
        putOldPair(scratch.dir());
        scratch.fill(spare);
        const std::string message = failure([&] {
            replaceFiles(
                {{scratch.dir() / "DATA.TXT", kNewData}, {scratch.dir() / "CHK.GME", kCheck}});
        });
        const std::string failed = spare == 0 ? "DATA.TXT" : "CHK.GME";
        EXPECT_NE(message.find((scratch.dir() / failed).string() + ": cannot be written"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        EXPECT_EQ(slurp(scratch.dir() / "DATA.TXT"), kOldData);
        EXPECT_EQ(slurp(scratch.dir() / "CHK.GME"), " 0 \r\n\x1a");
        EXPECT_EQ(entries(scratch.dir()), 2) << "a temporary file was left behind";
    }
}

TEST(HandOverFaults, AReadOnlyFileSystemKeepsTheOldPair) {
    ScratchMount scratch("size=64k");
    ASSERT_TRUE(scratch.mounted()) << scratch.why();
    putOldPair(scratch.dir());
    scratch.remountReadOnly();
    const std::string message = failure([&] {
        replaceFiles({{scratch.dir() / "DATA.TXT", kNewData}, {scratch.dir() / "CHK.GME", kCheck}});
    });
    EXPECT_NE(message.find("DATA.TXT: cannot be written (it is on a read-only file system)"),
              std::string::npos)
        << message;
    EXPECT_EQ(slurp(scratch.dir() / "DATA.TXT"), kOldData);
}

// What is in the way of a hand-over, and the words that say so. Each holds for root as for
// a player: a mode that allows no writing is obeyed by both.
TEST(HandOverFaults, WhatStandsInTheWayIsNamedAndNothingChanges) {
    const struct Case {
        const char* name;
        void (*arrange)(const fs::path& dir);
        const char* file;
        const char* says;
    } cases[] = {
        {"DATA.TXT a folder",
         [](const fs::path& d) {
             fs::remove(d / "DATA.TXT");
             fs::create_directory(d / "DATA.TXT");
         },
         "DATA.TXT", "it is a folder"},
        {"CHK.GME a folder",
         [](const fs::path& d) {
             fs::remove(d / "CHK.GME");
             fs::create_directory(d / "CHK.GME");
         },
         "CHK.GME", "it is a folder"},
        {"DATA.TXT read-only",
         [](const fs::path& d) { fs::permissions(d / "DATA.TXT", fs::perms::owner_read); },
         "DATA.TXT", "its mode 0400 allows no writing"},
        {"CHK.GME read-only",
         [](const fs::path& d) {
             fs::permissions(d / "CHK.GME", fs::perms::owner_read | fs::perms::group_read);
         },
         "CHK.GME", "its mode 0440 allows no writing"},
        {"the folder read-only",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "DATA.TXT", "allows no writing (mode 0500)"},
        {"a link loop",
         [](const fs::path& d) {
             fs::remove(d / "CHK.GME");
             fs::create_symlink("CHK.GME", d / "CHK.GME");
         },
         "CHK.GME", "too many levels of symbolic links"},
        {"DATA.TXT a link to a read-only file",
         [](const fs::path& d) {
             fs::rename(d / "DATA.TXT", d / "real.txt");
             fs::permissions(d / "real.txt", fs::perms::owner_read);
             fs::create_symlink("real.txt", d / "DATA.TXT");
         },
         "DATA.TXT", "its link target"},
        {"both links to one file",
         [](const fs::path& d) {
             fs::remove(d / "CHK.GME");
             fs::create_symlink("DATA.TXT", d / "CHK.GME");
         },
         "CHK.GME", "the same file as"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder("in-the-way");
        c.arrange(folder.dir);
        const auto before = [&] {
            std::string all;
            for (const auto& e : fs::recursive_directory_iterator(folder.dir))
                if (e.path().filename() != kFolderLockName)
                    all += e.path().string() + "=" + slurp(e.path()) + ";";
            return all;
        };
        const std::string was = before();
        const std::string message = failure([&] { folder.handOver(); });
        EXPECT_NE(message.find((folder.dir / c.file).string() + ": cannot be written ("),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        if (std::string(c.says) != "the same file as") {
            EXPECT_FALSE(whyNotWritable(folder.dir / c.file).value_or("").empty());
        }
        fs::permissions(folder.dir, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(before(), was);
        EXPECT_EQ(folder.temporaries(), 0);
    }
}

// Any write bit lets root replace a file or write in a folder, as any execute bit lets root
// start a program; the owner is held to the owner's bits alone, search included. What the
// check before play says is what the hand-over then does, and the mode stays as it was.
TEST(HandOverFaults, AnyWriteBitLetsRootReplaceAndOnlyTheOwnersLetsTheOwner) {
    const passwd* nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    if (root && !nobody) GTEST_SKIP() << "needs the user nobody to own the files";
    const struct Case {
        mode_t file, folder;
        bool rootWrites, ownerWrites;
    } cases[] = {
        {0644, 0755, true, true},  {0200, 0755, true, true},   {0020, 0755, true, false},
        {0002, 0755, true, false}, {0444, 0755, false, false}, {0644, 0575, true, false},
        {0644, 0557, true, false}, {0644, 0555, false, false}, {0644, 0600, true, false},
    };
    for (const Case& c : cases) {
        for (const bool asRoot : {false, true}) {
            if (asRoot && !root) continue;
            char what[64];
            std::snprintf(what, sizeof what, "%04o in a folder of %04o, as %s",
                          static_cast<unsigned>(c.file), static_cast<unsigned>(c.folder),
                          asRoot ? "root" : "the owner");
            SCOPED_TRACE(what);
            DataFolder folder("write-bits");
            if (root) {
                for (const fs::path& p : {folder.dir, folder.data(), folder.check()})
                    ASSERT_EQ(::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            }
            ASSERT_EQ(::chmod(folder.data().c_str(), c.file), 0);
            ASSERT_EQ(::chmod(folder.dir.c_str(), c.folder), 0);
            // 1: the check finds nothing in the way, 2: the file is replaced.
            const auto attempt = [&] {
                int outcome = whyNotWritable(folder.data()) ? 0 : 1;
                try {
                    writeFileAtomically(folder.data(), kNewData);
                    outcome |= 2;
                } catch (const std::exception&) {
                }
                return outcome;
            };
            int outcome = -1;
            if (asRoot || !root) {
                outcome = attempt();
            } else if (const pid_t child = ::fork(); child == 0) {
                if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(9);
                ::_exit(attempt());
            } else {
                int status = 0;
                ::waitpid(child, &status, 0);
                outcome = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            const bool writes = asRoot ? c.rootWrites : c.ownerWrites;
            EXPECT_EQ(outcome, writes ? 3 : 0);
            ::chmod(folder.dir.c_str(), 0700);
            struct stat st {};
            ASSERT_EQ(::stat(folder.data().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.file);
            // Only root reads a file without its read bit.
            ::chmod(folder.data().c_str(), 0600);
            EXPECT_EQ(slurp(folder.data()), writes ? kNewData : kOldData);
        }
    }
}

TEST(HandOverFaults, LinksAreWrittenThroughAndModesKept) {
    DataFolder folder("links");
    const fs::path elsewhere = folder.dir / "player";
    fs::create_directory(elsewhere);
    // DATA.TXT a relative link into another folder, CHK.GME a link whose file is not there yet.
    fs::rename(folder.data(), elsewhere / "result.txt");
    fs::permissions(elsewhere / "result.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("player/result.txt", folder.data());
    fs::remove(folder.check());
    fs::create_symlink(elsewhere / "check", folder.check());
    folder.handOver();
    EXPECT_TRUE(fs::is_symlink(folder.data()));
    EXPECT_TRUE(fs::is_symlink(folder.check()));
    EXPECT_EQ(slurp(elsewhere / "result.txt"), kNewData);
    EXPECT_EQ(slurp(elsewhere / "check"), kCheck);
    EXPECT_EQ(fs::status(elsewhere / "result.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.temporaries(), 0);
    EXPECT_EQ(entries(elsewhere), 2);
}

TEST(HandOverFaults, ALeftoverTemporaryIsReplacedAndALinkInItsPlaceNotFollowed) {
    DataFolder folder("leftover");
    const fs::path victim = folder.dir / "victim";
    std::ofstream(victim) << "untouched";
    // As this version and the one before name them.
    std::ofstream(folder.dir / ".DATA.TXT.seaward-tmp") << "half a DATA.TXT";
    std::ofstream(folder.dir / ".DATA.TXT.seaward-tmp.99999.0") << "half a DATA.TXT";
    fs::create_symlink(victim, folder.dir / ".CHK.GME.seaward-tmp");
    fs::create_symlink(victim, folder.dir / ".CHK.GME.seaward-tmp.99999.1");
    EXPECT_EQ(temporaryPrefixFor("DATA.TXT"), ".DATA.TXT.seaward-tmp");
    folder.handOver();
    EXPECT_EQ(folder.pair(), "new");
    EXPECT_EQ(folder.temporaries(), 0);
    EXPECT_EQ(slurp(victim), "untouched");
}

}  // namespace
}  // namespace seaward
