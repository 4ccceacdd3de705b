// The game's executable at the hand-over: the main program takes the process over, or the
// run says, in its state and its message, why it could not be started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/built.h"
#include "support/fixture_assets.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(SEAWARD_BINARY_DIR) / "seaward";

struct GameRun {
    // Stays -1 unless the command exits normally, so a crash can't pass for one of the expected
    // exit codes.
    int status = -1;
    std::string errors, state;
};

// A headless game over the fixture assets that quits at once, with a main program of the
// test's choice and the state file beside the data.
GameRun play(const fixture::FixtureDir& dir, const std::string& mainProgram,
             const std::string& extra = "", bool state = true) {
    // The number is the key reading at which the key arrives: Q on the fifth.
    std::ofstream(dir.file("keys.txt")) << "5 Q\n";
    // The line goes through a shell, so each path stands in single quotes; one holding a single
    // quote would break it. `extra` goes in as it is, and the caller quotes any path inside it.
    const std::string command =
        "'" + kGame.string() + "' --headless --data-dir '" + dir.path().string() + "' --keys '" +
        dir.file("keys.txt").string() + "'" +
        (state ? " --state '" + dir.file("state.json").string() + "'" : "") + " --main-program '" +
        mainProgram + "' " + extra + " 2>'" + dir.file("errors.txt").string() + "'";
    // std::system gives back a wait status, not an exit code: an exit with 7 has to be unpacked by
    // WEXITSTATUS before it compares equal to 7.
    const int raw = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = test::readWholeFile(dir.file("errors.txt"));
    run.state = test::readWholeFile(dir.file("state.json"));
    return run;
}

// The stream is a temporary, closed at the end of its statement, so the bytes are on file and no
// writer holds it when the game tries to start it. Binary mode keeps a CR LF as given. Without
// `executable` the file has no execute bit.
void putProgram(const fs::path& file, const std::string& bytes, bool executable = true) {
    std::ofstream(file, std::ios::binary) << bytes;
    if (executable) fs::permissions(file, fs::perms::owner_all);
}

TEST(HandOverStart, AProgramThatCannotBeStartedIsAnErrorThatSaysWhy) {
    ASSERT_BUILT(kGame);
    const struct Case {
        const char* name;
        void (*arrange)(const fs::path& program);
        const char* says;
    } cases[] = {
        {"a bad format",
         [](const fs::path& p) {
             // The literal is split after \x7f because a hex escape takes every hex digit that
             // follows, and the E of ELF is one.
             putProgram(p,
                        "\x7f"
                        "ELF but not really\n");
         },
         "cannot be started (it is not in a format this system can run)"},
        {"a bad #! line", [](const fs::path& p) { putProgram(p, "#!/no/such/shell -e\nexit 0\n"); },
         "cannot be started (its #! line names /no/such/shell, which is missing)"},
        {"a #! line ended in CR LF",
         [](const fs::path& p) { putProgram(p, "#!/no/such/shell\r\nexit 0\r\n"); },
         "cannot be started (its #! line names /no/such/shell, which is missing)"},
        {"not executable", [](const fs::path& p) { putProgram(p, "#!/bin/sh\n", false); },
         "cannot be started (it is not executable)"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "cannot be started (it is a folder)"},
        {"missing", [](const fs::path&) {}, "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a CHK.GME or state file from the case before can't
        // satisfy the checks.
        fixture::FixtureDir dir;
        const fs::path program = dir.file("menu");
        c.arrange(program);
        const GameRun run = play(dir, program.string());
        const std::string message = program.string() + ": " + c.says;
        EXPECT_EQ(run.status, 1);
        // Compared whole: the message must be the only thing printed.
        EXPECT_EQ(run.errors, "seaward: " + message + "\n");
        // The message is looked for unescaped, which holds while neither path nor words contain a
        // quote or backslash.
        EXPECT_NE(run.state.find("\"outcome\":\"error\",\"message\":\"" + message + "\""),
                  std::string::npos)
            << run.state;
        // The hand-over files are written before the main program is tried.
        EXPECT_EQ(test::readWholeFile(dir.file("CHK.GME")), " 1 \r\n\x1a");
    }
}

TEST(HandOverStart, TheMainProgramTakesOverInTheDataFolder) {
    ASSERT_BUILT(kGame);
    fixture::FixtureDir dir;
    // The script names its files without a folder, so it finds CHK.GME only if started in the data
    // folder. The first three bytes of " 1 \r\n" are " 1 ", and the 7 can come only from the
    // script.
    putProgram(dir.file("menu"), "#!/bin/sh\nhead -c 3 CHK.GME > started.txt\nexit 7\n");
    const GameRun run = play(dir, dir.file("menu").string());
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(test::readWholeFile(dir.file("started.txt")), " 1 ");
    // The script never touches the state file, so this outcome is the game's own record.
    EXPECT_NE(run.state.find("\"outcome\":\"handed-over\""), std::string::npos) << run.state;
}

TEST(HandOverStart, ABadDiagnosticsPathPlaysNoGame) {
    ASSERT_BUILT(kGame);
    for (const std::string option : {"--screenshot", "--state"}) {
        SCOPED_TRACE(option);
        fixture::FixtureDir dir;
        const std::string before = test::readWholeFile(dir.file("DATA.TXT"));
        // The parent folder is never created, which makes the path unwritable for root too.
        const fs::path bad = dir.file("no-folder") / "out";
        // `state` is false so that --state is not given twice when it is the option under test.
        const GameRun run =
            play(dir, dir.mainProgram().string(), option + " '" + bad.string() + "'", false);
        // Status 2 sets a refused option apart from the 1 of a main program that could not be
        // started.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, "seaward: " + option + " " + bad.string() +
                                  ": cannot be written (its folder " +
                                  dir.file("no-folder").string() + " is missing)\n");
        // DATA.TXT unchanged and no CHK.GME: the run ended before any hand-over.
        EXPECT_EQ(test::readWholeFile(dir.file("DATA.TXT")), before);
        EXPECT_FALSE(fs::exists(dir.file("CHK.GME")));
    }
}

}  // namespace
}  // namespace seaward
