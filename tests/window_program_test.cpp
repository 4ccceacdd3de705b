#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/built.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;

namespace seaward {
namespace {

const fs::path kBuilt = SEAWARD_BINARY_DIR;

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void writeScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
}

TEST(WindowProgram, TheGameMapsNoWindowLibraryItsWindowProgramDoes) {
    ASSERT_BUILT(kBuilt / "seaward");
    ASSERT_BUILT(kBuilt / "seaward-window");
    test::TempFolder dir("seaward-needed");
    for (const char* program : {"seaward", "seaward-window"})
        ASSERT_EQ(shell("readelf -d '" + (kBuilt / program).string() + "' > '" +
                        (dir / program).string() + "'"),
                  0);
    for (const char* library : {"libSDL2", "libX11"}) {
        EXPECT_EQ(slurp(dir / "seaward").find(library), std::string::npos) << library;
        EXPECT_NE(slurp(dir / "seaward-window").find(library), std::string::npos) << library;
    }
}

// A copy of the game in a folder of its own, with a stand-in window program beside it (or
// none), run from another folder that plants one of its own, also first on the PATH.
TEST(WindowProgram, ARunWithAWindowBecomesTheProgramBesideAndNoOther) {
    ASSERT_BUILT(kBuilt / "seaward");
    test::TempFolder dir("seaward-window-program");
    fs::create_directories(dir / "game");
    fs::create_directories(dir / "cwd");
    fs::copy_file(kBuilt / "seaward", dir / "game" / "seaward");
    std::ofstream(dir / "cwd" / "a b.keys") << "1 S\n";
    writeScript(dir / "cwd" / "seaward-window", "touch '" + (dir / "planted").string() + "'");
    const auto run = [&](const std::string& args) {
        return shell("cd '" + (dir / "cwd").string() + "' && PATH='" + (dir / "cwd").string() +
                     ":/usr/bin:/bin' HOME='" + (dir / "cwd").string() + "' '" +
                     (dir / "game" / "seaward").string() + "' " + args + " >'" +
                     (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'");
    };
    // What a run ends with: 7 from the stand-in window program.
    struct Case {
        std::string args;
        int status;
    };
    // Without a window program beside it, the game says it has no window.
    EXPECT_EQ(run("--no-start-card"), 2);
    EXPECT_NE(slurp(dir / "err").find("seaward: this build has no window; use --headless"),
              std::string::npos)
        << slurp(dir / "err");
    EXPECT_FALSE(fs::exists(dir / "planted"));

    // With one, every run that may open a window becomes it, arguments as they were given;
    // its status is the run's. Headless runs, --version and --help stay.
    writeScript(dir / "game" / "seaward-window",
                "printf '%s|' \"$0\" \"$@\" > '" + (dir / "became").string() + "'; exit 7");
    const Case cases[] = {
        {"--scale 3 --no-start-card", 7},
        {"--autopilot", 7},
        {"--replay 'a b.keys'", 7},
        {"--version", 0},
        {"--help", 0},
        {"--headless --data-dir '" + std::string(SEAWARD_TEST_DATA_DIR) +
             "/golden-assets' --max-reads 1",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        fs::remove(dir / "became");
        EXPECT_EQ(run(c.args), c.status) << slurp(dir / "err");
        EXPECT_EQ(fs::exists(dir / "became"), c.status == 7);
        // Nothing of its own said before it became the other program.
        if (c.status == 7) {
            EXPECT_EQ(slurp(dir / "err"), "");
        }
    }
    run("--scale 3 --replay 'a b.keys'");
    EXPECT_EQ(slurp(dir / "became"),
              (dir / "game" / "seaward-window").string() + "|--scale|3|--replay|a b.keys|");
    EXPECT_FALSE(fs::exists(dir / "planted"));
}

}  // namespace
}  // namespace seaward
