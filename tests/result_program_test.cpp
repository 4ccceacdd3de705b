// seaward-result as a player's folder meets it: whatever stands where its files should be (a
// folder, a fifo, a device, a huge file, one it may not read, a damaged one, nonsense
// numbers), it ends, in bounded memory, with a message naming the file, and loses no score.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "result/score_file.h"
#include "services/folder_lock.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// ANN's hand-over with score 700, level 1 and section -1, which the program words as "The cavern
// was not reached". The name comes first here, while a line of SCORES.TXT has it last, as in "300
// 1 -1 OLD".
const std::string kData = "\"ANN\"\r\n 700           1            -1 \r\n\x1a";
// While CHK.GME stands in the folder, a finished game still waits to be counted. Counting removes
// it, so the tests use its presence to tell whether a run counted.
const std::string kCheck = " 1 \r\n\x1a";
// 81920, in the kilobytes Linux uses for ru_maxrss.
constexpr long kMostKilobytes = 80 * 1024;  // well under what reading a 100 MB file takes

using test::readWholeFile;

// What one run left behind. The defaults describe a run that never finished, so they cannot pass
// for a success.
struct ProgramRun {
    bool exited = false;
    int status = -1;
    long maxRssKilobytes = 0;
    std::string out, err;
};

// Runs seaward-result in folder with no display, as user when given. A run that blocks is
// ended by an alarm well beyond any run's length and reported as not exited.
ProgramRun runResult(const fs::path& folder, const std::vector<std::string>& args = {},
                     const passwd* user = nullptr) {
    // Both outputs go beside the folder, as folder.out and folder.err, so the program never meets
    // them among the player's files and wiping the folder leaves them alone.
    const fs::path out = folder.parent_path() / (folder.filename().string() + ".out");
    const fs::path err = folder.parent_path() / (folder.filename().string() + ".err");
    std::string program = SEAWARD_BINARY_DIR "/seaward-result";
    if (user) {
        // The build may sit where the other user cannot reach (root's home): a copy beside.
        const fs::path copy = folder.parent_path() / "seaward-result";
        // The copy is made on the first run as another user and used again by later runs in the
        // same temporary folder. That user must be able to enter the parent, so callers give it
        // mode 0755 first.
        if (!fs::exists(copy)) fs::copy_file(program, copy);
        program = copy.string();
    }
    const pid_t pid = ::fork();
    // Everything up to execv happens in the child only, so the test's own environment, working
    // folder, user and umask stay as they were.
    if (pid == 0) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // Opened before the change of user below, so the other user needs no right to write beside
        // the folder.
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // Set-up failures end with 126 and a failed execv with 127, codes no test expects, so
        // neither passes for an answer of the program. _exit skips the exit handlers and stream
        // buffers the child inherited from the test.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        // The group must change first: once setuid has given up root, setgid to another group
        // would be refused.
        if (user && (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)) ::_exit(126);
        ::umask(022);
        ::alarm(60);
        // The pending alarm survives execv, and its signal ends a program that does not handle it.
        // execv wants pointers to non-const characters, hence the casts; the strings outlive the
        // call.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    // wait4 fills this for the one child waited for. getrusage with RUSAGE_CHILDREN would give the
    // largest of all children so far, and one big run would spoil the later cases.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.exited = WIFEXITED(status);
    // A signal is stored as its negative number, so a run ended by the alarm (SIGALRM, 14 on
    // Linux) gives -14 and fails every comparison with an exit code.
    run.status = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.maxRssKilobytes = usage.ru_maxrss;
    run.out = readWholeFile(out);
    run.err = readWholeFile(err);
    return run;
}

// GoogleTest builds a new fixture for each test, so each has its own temp_. The player's folder
// lies one level below it, which lets a test wipe and rebuild dir_ between cases while the outputs
// and the program's copy stay.
class ResultProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = temp_.path();
        dir_ = root_ / "folder";
        fs::create_directory(dir_);
    }
    void write(const char* name, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a run starts.
        std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    test::TempFolder temp_{"seaward-result-program"};
    fs::path root_, dir_;
};

TEST_F(ResultProgram, TakesNoArgumentsButHelp) {
    write("DATA.TXT", kData);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    // Help counts only as the sole argument, and an empty string is still an argument. The last
    // case has none and is the one that reads DATA.TXT.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: seaward-result\n", ""},
        {{"-h"}, 0, "Usage: seaward-result\n", ""},
        {{"--fullscreen"}, 2, "", "seaward-result: takes no arguments (try --help)\n"},
        {{"--help", "x"}, 2, "", "seaward-result: takes no arguments (try --help)\n"},
        {{""}, 2, "", "seaward-result: takes no arguments (try --help)\n"},
        {{}, 0, "Game over. Score 700, level 1. The cavern was not reached. Best 700.\n", ""},
    };
    for (const Case& c : cases) {
        // Each case starts with a waiting game and no SCORES.TXT, so the file's presence
        // afterwards tells what this very run did.
        fs::remove(dir_ / "SCORES.TXT");
        write("CHK.GME", kCheck);
        const ProgramRun run = runResult(dir_, c.args);
        EXPECT_EQ(run.status, c.status) << c.args.size();
        // Only the start of the output is compared, so more may follow the expected text, while
        // the error output must match whole.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
        EXPECT_EQ(run.err, c.err);
        // Only a run that shows a result counts it.
        EXPECT_EQ(fs::exists(dir_ / "SCORES.TXT"), c.status == 0 && c.args.empty());
    }
}

// Plants each hostile thing where the file should be.
struct Hostile {
    // Printed when a check fails, and also compared by the SCORES.TXT test to choose what it
    // expects: a changed name here must change there too.
    const char* what;
    std::function<void(const fs::path&)> plant;
};
const std::vector<Hostile>& hostiles() {
    // Each thing punishes a plain open and read in its own way: a fifo without a writer blocks the
    // open, /dev/zero never ends, and the large file would take more memory than kMostKilobytes
    // allows.
    static const std::vector<Hostile> all = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"a fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"100 MB",
         [](const fs::path& p) {
             // The file opens with a well-formed score line, so a look at its start alone does not
             // give it away.
             std::ofstream(p) << "700 1 -1 BIG\n";
             // Stretches the file to 104857600 bytes; the added part reads as zero bytes.
             fs::resize_file(p, 100u << 20);
         }},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
    };
    return all;
}

TEST_F(ResultProgram, AHostileDataTxtEndsWithAMessageNamingIt) {
    const fs::path data = dir_ / "DATA.TXT";
    // A list of its own, because the shared one is const and the cases added below apply to
    // DATA.TXT only.
    std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases;
    for (const Hostile& h : hostiles()) cases.emplace_back(h.what, h.plant);
    cases.emplace_back("damaged",
                       [](const fs::path& p) { std::ofstream(p) << "\x01\x02\r\n\x1a"; });
    // The score is the lowest 64-bit integer, -2^63, whose positive counterpart does not fit in 64
    // bits.
    cases.emplace_back("nonsense numbers", [](const fs::path& p) {
        std::ofstream(p) << "\"ANN\"\r\n-9223372036854775808 1 -1\r\n\x1a";
    });
    // Creates an empty file. The braces matter: with parentheses the statement would declare a
    // variable named p.
    cases.emplace_back("empty", [](const fs::path& p) { std::ofstream{p}; });
    for (const auto& [what, plant] : cases) {
        // The last case may have left a folder, a fifo or a link under the file's name, so the
        // whole folder is rebuilt. remove_all removes a link itself and not what it points to.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        write("CHK.GME", kCheck);
        write("SCORES.TXT", "300 1 -1 OLD\n");
        plant(data);
        const ProgramRun run = runResult(dir_);
        EXPECT_EQ(run.status, 1) << what;
        // rfind with position 0 looks at the start only, so this asks whether the message begins
        // with the program's name and the file's full path.
        EXPECT_EQ(run.err.rfind("seaward-result: " + data.string() + ": ", 0), 0u)
            << what << ": " << run.err;
        EXPECT_LT(run.maxRssKilobytes, kMostKilobytes) << what;
        // Nothing counted: the game's CHK.GME waits for a DATA.TXT that can be read.
        EXPECT_EQ(readWholeFile(dir_ / "SCORES.TXT"), "300 1 -1 OLD\n") << what;
        EXPECT_EQ(readWholeFile(dir_ / "CHK.GME"), kCheck) << what;
    }
}

TEST_F(ResultProgram, AHostileScoresTxtLosesNoScore) {
    const fs::path scores = dir_ / "SCORES.TXT", bad = dir_ / "SCORES.TXT.bad";
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> plant;
        bool counted;    // the game is counted in a clean SCORES.TXT
        bool keptAside;  // what was there is kept as SCORES.TXT.bad
    };
    std::vector<Case> cases;
    for (const Hostile& h : hostiles()) {
        const std::string what = h.what;
        const bool large = what == "100 MB", dangling = what == "a dangling link";
        // The large file is moved aside and the game counted; behind a dangling link there is
        // nothing to keep, so the game is just counted. With a folder, a fifo or a device in the
        // way neither happens, and CHK.GME must stay.
        cases.push_back({what, h.plant, large || dangling, large});
    }
    cases.push_back({"damaged",
                     [](const fs::path& p) { std::ofstream(p) << "300 1 -1 OLD\n\x01 junk\n"; },
                     true, true});
    cases.push_back(
        {"nonsense numbers",
         [](const fs::path& p) {
             std::ofstream(p)
                 << "300 1 -1 OLD\n-9223372036854775808 1 -1 HUGE\n99999999999 1 -1 BIG\n";
         },
         true, true});
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        write("DATA.TXT", kData);
        write("CHK.GME", kCheck);
        c.plant(scores);
        // Tested in this order because file_size would throw for a folder, and reading a fifo or
        // /dev/zero here would hang the test itself. The 100 MB file is left out by its size; an
        // empty string means there is nothing to compare later.
        const std::string before = fs::is_regular_file(scores) && fs::file_size(scores) < 4096
                                       ? readWholeFile(scores)
                                       : "";
        const ProgramRun run = runResult(dir_);
        // Trouble with the scores is reported but does not fail the run: the result itself is
        // still shown.
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out.rfind("Game over. Score 700, level 1.", 0), 0u) << c.what;
        EXPECT_LT(run.maxRssKilobytes, kMostKilobytes) << c.what;
        if (c.what != "a dangling link") {
            EXPECT_NE(run.err.find(scores.string() + ": "), std::string::npos)
                << c.what << ": " << run.err;
        }
        EXPECT_EQ(fs::exists(dir_ / "CHK.GME"), !c.counted) << c.what;
        if (c.counted) {
            const ScoresRead read = readScores(readWholeFile(scores));
            EXPECT_TRUE(read.problems.empty()) << c.what;
            // Stops the test here, since back() on an empty vector is undefined.
            ASSERT_FALSE(read.games.empty()) << c.what;
            EXPECT_EQ(read.games.back(), (GameResult{"ANN", 700, 1, -1})) << c.what;
        }
        EXPECT_EQ(fs::exists(bad), c.keptAside) << c.what;
        if (c.keptAside && !before.empty()) {
            EXPECT_EQ(readWholeFile(bad), before) << c.what;
        }
    }
}

// The player's own file they took reading from is theirs: it stays as it is, and the game
// waits to be counted once it can be read.
TEST_F(ResultProgram, AnUnreadableScoresTxtIsLeftAlone) {
    const passwd* nobody = ::getpwnam("nobody");
    // Permission bits do not keep root from reading, so under root the program runs as nobody. Any
    // other user is already shut out of their own file by mode 0200.
    const passwd* user = ::geteuid() == 0 ? nobody : nullptr;
    if (::geteuid() == 0 && !nobody) GTEST_SKIP() << "no user nobody";
    write("DATA.TXT", kData);
    write("CHK.GME", kCheck);
    write("SCORES.TXT", "300 1 -1 OLD\n");
    ::chmod((dir_ / "SCORES.TXT").c_str(), 0200);
    if (user) {
        // The folder has to change hands with its files: the program must run as the folder's
        // owner.
        for (const fs::path& p : {dir_, dir_ / "DATA.TXT", dir_ / "CHK.GME", dir_ / "SCORES.TXT"})
            ASSERT_EQ(::chown(p.c_str(), user->pw_uid, user->pw_gid), 0);
    }
    ::chmod(root_.c_str(), 0755);
    const ProgramRun run = runResult(dir_, {}, user);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find((dir_ / "SCORES.TXT").string() + ": cannot be opened"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the scores are left as they are"), std::string::npos) << run.err;
    ::chmod((dir_ / "SCORES.TXT").c_str(), 0644);
    // The chmod just above lets the test read the file when it does not run as root.
    EXPECT_EQ(readWholeFile(dir_ / "SCORES.TXT"), "300 1 -1 OLD\n");
    EXPECT_EQ(readWholeFile(dir_ / "CHK.GME"), kCheck);
    EXPECT_FALSE(fs::exists(dir_ / "SCORES.TXT.bad"));
    // Once readable, the waiting game counts.
    const ProgramRun later = runResult(dir_, {}, user);
    EXPECT_EQ(later.err, "");
    EXPECT_EQ(parseScores(readWholeFile(dir_ / "SCORES.TXT")),
              (std::vector<GameResult>{{"OLD", 300, 1, -1}, {"ANN", 700, 1, -1}}));
}

// What it creates belongs to the folder's owner, who counts there (root refuses a player's
// folder with one line and changes nothing); a kept damaged file is no easier to read than
// the file it was.
TEST_F(ResultProgram, WhatItCreatesIsTheFolderOwnersAndNoWiderThanBefore) {
    const passwd* nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    if (root && !nobody) GTEST_SKIP() << "no user nobody";
    ::chmod(root_.c_str(), 0755);
    // Without root the files can only belong to the current user, so the test still runs, with the
    // owner's checks against that user.
    const uid_t owner = root ? nobody->pw_uid : ::geteuid();
    const gid_t group = root ? nobody->pw_gid : ::getegid();
    struct Case {
        const char* what;
        int scoresMode;  // 0: none there before
        std::string scores;
        int newScoresMode, badMode;  // 0: none made
        // Cases that give five values leave this at 0. The last case sets 0644, and the new copy
        // must end at 0600: reusing the older file with its mode would open the damaged text to
        // everyone.
        int oldBadMode = 0;          // a SCORES.TXT.bad kept before; 0: none
    };
    // Under the umask 022 set by runResult, a file created with 0664 would end up as 0664 & ~022 =
    // 0644, so the 0664 case passes only if the old mode is put back regardless of the umask.
    const Case cases[] = {
        {"no SCORES.TXT yet", 0, "", 0644, 0},
        {"a clean one of 0600", 0600, "300 1 -1 OLD\n", 0600, 0},
        {"a damaged one of 0600", 0600, "300 1 -1 OLD\njunk\n", 0600, 0600},
        {"a damaged one of 0640", 0640, "junk\n", 0640, 0640},
        {"a damaged one of 0664", 0664, "junk\n", 0664, 0664},
        {"a damaged one of 0600 over an older copy of 0644", 0600, "junk\n", 0600, 0600, 0644},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        write("DATA.TXT", kData);
        write("CHK.GME", kCheck);
        if (c.scoresMode) {
            write("SCORES.TXT", c.scores);
            ::chmod((dir_ / "SCORES.TXT").c_str(), static_cast<mode_t>(c.scoresMode));
        }
        if (c.oldBadMode) {
            write("SCORES.TXT.bad", "an older damaged copy\n");
            ::chmod((dir_ / "SCORES.TXT.bad").c_str(), static_cast<mode_t>(c.oldBadMode));
        }
        for (const auto& e : fs::directory_iterator(dir_))
            ASSERT_EQ(::lchown(e.path().c_str(), owner, group), 0);
        // The iterator above lists the entries but not the folder itself.
        ASSERT_EQ(::chown(dir_.c_str(), owner, group), 0);
        if (root) {
            // The refused run must leave CHK.GME and add no lock file, so the run as the owner
            // below starts from the same state.
            const ProgramRun refused = runResult(dir_);
            EXPECT_EQ(refused.status, 1) << c.what;
            EXPECT_EQ(refused.err, "seaward-result: " + dir_.string() +
                                       ": belongs to nobody, and root plays in no folder of "
                                       "another user's: play there as nobody, or as root in a "
                                       "folder of root's (--data-dir)\n")
                << c.what;
            EXPECT_TRUE(fs::exists(dir_ / "CHK.GME")) << c.what;
            EXPECT_FALSE(fs::exists(dir_ / kFolderLockName)) << c.what;
        }
        const ProgramRun run = runResult(dir_, {}, root ? nobody : nullptr);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        for (const auto& [name, mode] :
             {std::pair{"SCORES.TXT", c.newScoresMode}, std::pair{"SCORES.TXT.bad", c.badMode}}) {
            // lstat describes the entry itself, so a link under either name would be seen as a
            // link.
            struct stat st {};
            const bool there = ::lstat((dir_ / name).c_str(), &st) == 0;
            EXPECT_EQ(there, mode != 0) << c.what << ": " << name;
            if (!there) continue;
            // The mask drops the file type and keeps the permission bits: 0100600 & 07777 is 0600.
            EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(mode)) << c.what << ": " << name;
            EXPECT_EQ(st.st_uid, owner) << c.what << ": " << name;
            EXPECT_EQ(st.st_gid, group) << c.what << ": " << name;
        }
        struct stat lock {};
        // The lock file may or may not remain after a run; only its owner is checked, and only
        // when it is there.
        if (::lstat((dir_ / kFolderLockName).c_str(), &lock) == 0) {
            EXPECT_EQ(lock.st_uid, owner) << c.what;
        }
        EXPECT_FALSE(fs::exists(dir_ / "CHK.GME")) << c.what;
        if (c.badMode) {
            // The copy holds the whole former file, the good line "300 1 -1 OLD" as well as the
            // junk.
            EXPECT_EQ(readWholeFile(dir_ / "SCORES.TXT.bad"), c.scores) << c.what;
        }
    }
}

}  // namespace
}  // namespace seaward
