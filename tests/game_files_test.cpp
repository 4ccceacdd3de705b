// The game's own files as the command line meets them: diagnostics never write over them,
// a DATA.TXT that cannot give its first item is refused before play, a name with a comma
// survives game after game, and a bad picture is named by its record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "frontend/headless/headless_run.h"
#include "services/file_bytes.h"
#include "services/files.h"
#include "support/built.h"
#include "support/fixture_assets.h"
#include "support/scratch_mount.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Five of these tests start the built executable through a shell and judge it by its exit status,
// its standard error and the files it leaves; the last two run the game in the test's own process
// and read its report. Each game gets a fresh fixture folder, which the test first damages or
// extends. Folder snapshots taken before and after a run show whether a refusal came before
// anything was written. A main program that leaves a mark shows whether the chain got as far as
// starting it.
const fs::path kGame = fs::path(SEAWARD_BINARY_DIR) / "seaward";

// A file that cannot be opened gives an empty string, just as an empty file does. Where the
// difference matters, the tests ask fs::exists or compare folder listings.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every entry of a folder with its bytes (a link as where it points), to see that nothing
// changed.
std::map<std::string, std::string> contents(const fs::path& dir) {
    // Only the top level is listed: what changes inside a subfolder does not show. The map sorts
    // by name, since directory_iterator promises no order and two listings must compare equal.
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(dir)) {
        const auto name = e.path().filename().string();
        // The link question comes first because is_regular_file follows links. Asked the other way
        // round, a link to a file would be recorded as its target's bytes, and a link replaced by
        // a copy would go unnoticed.
        all[name] = e.is_symlink()        ? "-> " + fs::read_symlink(e.path()).string()
                    : e.is_regular_file() ? slurp(e.path())
                                          : "(folder)";
    }
    return all;
}

struct GameRun {
    // Stays -1 when the command did not exit normally, a value no real exit status (0 to 255) can
    // take.
    int status = -1;
    std::string errors;
};

// The game executable with these arguments; what it wrote on standard error beside.
GameRun runGame(const std::vector<std::string>& args, const fs::path& errors) {
    // Single quotes keep blanks in a path within one argument; an argument must therefore hold no
    // single quote itself.
    std::string command = "'" + kGame.string() + "'";
    for (const auto& a : args) command += " '" + a + "'";
    // The shell creates the errors file before the game starts, so it exists even when the game
    // writes nothing. A caller that compares folder listings has to keep it out of the way.
    command += " 2>'" + errors.string() + "' >/dev/null";
    // std::system gives a wait status, not the exit code, so the code has to be taken out with the
    // macros before it can be compared with 2 or 7.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(errors)};
}

// A main program that leaves a mark and ends with a status of its own, so that the chain's
// status is seen to be its.
void putMarkingProgram(const fs::path& program, const fs::path& mark) {
    // The unnamed stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is started. Its 7 differs from the 0, 1 and 2 that the tests
    // expect from the game itself.
    std::ofstream(program) << "#!/bin/sh\necho ran > '" << mark.string() << "'\nexit 7\n";
    fs::permissions(program, fs::perms::owner_all);
}

// Ten ways of naming a game file are tried with each of five options, fifty runs in all, and each
// must end with status 2 and an unchanged folder. A last run per option with a harmless path shows
// that the target was refused, not the option.
TEST(GameFiles, ADiagnosticNamingAGameFileIsRefusedBeforePlayHoweverItIsNamed) {
    ASSERT_BUILT(kGame);
    fixture::FixtureDir dir;
    const fs::path d = dir.path();
    std::ofstream(dir.file("keys.txt")) << "5 Q\n";
    // A fresh fixture has no CHK.GME, so one is written here to be named as an existing file.
    std::ofstream(dir.file("CHK.GME")) << " 1 \r\n\x1a";
    fs::create_directory(d / "elsewhere");
    fs::create_directory_symlink(d, d / "elsewhere" / "same-folder");
    // A relative link is resolved from the folder that holds it, so this one leads out of
    // elsewhere to the game's DATA.TXT.
    fs::create_symlink("../DATA.TXT", d / "elsewhere" / "to-data");
    // A hard link has no target that could be read: it is a second name for the same file.
    // Resolving the path does not reveal it; only the identity of the file does.
    fs::create_hard_link(dir.file("IMAGES.MVT"), d / "elsewhere" / "images-again");
    fs::create_symlink("../MORVANTE", d / "elsewhere" / "to-program");
    // The errors file lies in the subfolder because contents() records that only as "(folder)".
    // Beside the game's files it would make the listings before and after differ.
    const std::string errors = (d / "elsewhere" / "errors.txt").string();
    const std::string keys = dir.file("keys.txt").string();
    struct Named {
        const char* how;
        fs::path path;
        const char* file;  // the game file it is
    };
    std::vector<Named> named = {
        {"IMAGES.MVT", dir.file("IMAGES.MVT"), "IMAGES.MVT"},
        {"MORVANTE.TXT", dir.file("MORVANTE.TXT"), "MORVANTE.TXT"},
        {"DATA.TXT", dir.file("DATA.TXT"), "DATA.TXT"},
        {"CHK.GME", dir.file("CHK.GME"), "CHK.GME"},
        {"the main program", dir.file("MORVANTE"), "MORVANTE"},
        {"a dotted path", d / "elsewhere" / ".." / "DATA.TXT", "DATA.TXT"},
        {"through a linked folder", d / "elsewhere" / "same-folder" / "MORVANTE.TXT",
         "MORVANTE.TXT"},
        {"a link", d / "elsewhere" / "to-data", "DATA.TXT"},
        {"a link to the main program", d / "elsewhere" / "to-program", "MORVANTE"},
        {"a hard link", d / "elsewhere" / "images-again", "IMAGES.MVT"},
    };
    for (const char* option : {"--state", "--screenshot", "--trace", "--tones", "--record"}) {
        for (const Named& n : named) {
            SCOPED_TRACE(std::string(option) + " " + n.how);
            const auto before = contents(d);
            const GameRun run = runGame(
                {"--headless", "--data-dir", d.string(), "--keys", keys, option, n.path.string()},
                errors);
            EXPECT_EQ(run.status, 2) << run.errors;
            EXPECT_NE(run.errors.find(std::string(option) + " "), std::string::npos) << run.errors;
            // The message must give the game file's own name, not the path as typed:
            // elsewhere/to-data has to be reported as DATA.TXT.
            EXPECT_NE(run.errors.find(std::string("is the game's own ") + n.file + ";"),
                      std::string::npos)
                << run.errors;
            // A write through one of the links would show here too, because it would change the
            // bytes of the file in the top folder.
            EXPECT_EQ(contents(d), before);
        }
        // Beside the game's files, with a name of its own, the same option is welcome.
        const fs::path own = d / "elsewhere" / "own.out";
        const GameRun run = runGame(
            {"--headless", "--data-dir", d.string(), "--keys", keys, option, own.string()}, errors);
        EXPECT_EQ(run.status, 0) << option << ": " << run.errors;
        EXPECT_TRUE(fs::exists(own)) << option;
        // The same name serves for every option, so a file left behind would satisfy the next
        // option's check without having been written.
        fs::remove(own);
    }
}

// Opening a dangling link for writing creates its target, so the game could make one of its own
// files without any existing file being named. There is no file to compare identities with either:
// the decision has to rest on where the link leads.
TEST(GameFiles, ADanglingLinkToAGameFileNotThereYetIsRefusedAndNotCreated) {
    ASSERT_BUILT(kGame);
    fixture::FixtureDir dir;
    std::ofstream(dir.file("keys.txt")) << "5 Q\n";
    fs::create_symlink("CHK.GME", dir.file("later"));
    fs::create_symlink(dir.file("MORVANTE.EXE"), dir.file("absolute-later"));
    // Chains of links are followed to their end, not only their first step.
    fs::create_symlink("later", dir.file("via-later"));
    // This one takes three steps: via-via-later to via-later, then later, then CHK.GME, with
    // absolute and relative targets mixed.
    fs::create_symlink(dir.file("via-later"), dir.file("via-via-later"));
    for (const char* link : {"later", "absolute-later", "via-later", "via-via-later"}) {
        const GameRun run =
            runGame({"--headless", "--data-dir", dir.path().string(), "--keys",
                     dir.file("keys.txt").string(), "--state", dir.file(link).string()},
                    dir.file("errors.txt"));
        EXPECT_EQ(run.status, 2) << link << ": " << run.errors;
    }
    // Checked once after all four runs, since a file created by any of them would still be there.
    EXPECT_FALSE(fs::exists(dir.file("CHK.GME")));
    EXPECT_FALSE(fs::exists(dir.file("MORVANTE.EXE")));
}

// On a full disk a diagnostic fails only once the game has handed over: it is reported and
// the main program still starts, and the chain ends with the main program's status.
TEST(GameFiles, ADiagnosticThatFailsAfterTheHandOverStopsNothing) {
    ASSERT_BUILT(kGame);
    // A small file system of its own can be filled up without touching the disk that holds the
    // fixture, where the hand-over files still need room.
    ScratchMount scratch("size=64k");
    ASSERT_TRUE(scratch.mounted()) << scratch.why();
    for (const char* option : {"--state", "--screenshot", "--trace", "--tones", "--record"}) {
        SCOPED_TRACE(option);
        fixture::FixtureDir dir;
        std::ofstream(dir.file("keys.txt")) << "5 Q\n";
        putMarkingProgram(dir.file("MORVANTE"), dir.file("mark"));
        // Adding 2 to the option skips its two dashes, so "--state" writes to state.out.
        const fs::path out = scratch.dir() / (std::string(option + 2) + ".out");
        // The file is there and writable when the options are checked; no room follows.
        std::ofstream(out) << "";
        scratch.fill(0);
        const GameRun run = runGame({"--headless", "--data-dir", dir.path().string(), "--keys",
                                     dir.file("keys.txt").string(), option, out.string()},
                                    dir.file("errors.txt"));
        // 7 is the marking program's status. A failed diagnostic that changed the status of the
        // chain would show here.
        EXPECT_EQ(run.status, 7) << run.errors;
        EXPECT_EQ(slurp(dir.file("mark")), "ran\n");
        EXPECT_NE(run.errors.find(out.string()), std::string::npos) << run.errors;
        EXPECT_EQ(slurp(dir.file("CHK.GME")), " 1 \r\n\x1a");
        // The mount is shared by all five options, so it is emptied to let the next one create its
        // file.
        for (const auto& e : fs::directory_iterator(scratch.dir())) fs::remove_all(e.path());
    }
}

TEST(GameFiles, ADataFileWithoutAFirstItemIsRefusedBeforePlay) {
    ASSERT_BUILT(kGame);
    const struct Case {
        const char* name;
        // Turns the fixture's good DATA.TXT into the bad one. The lambdas capture nothing, which
        // lets them convert to a plain function pointer.
        void (*arrange)(const fs::path& data);
        const char* says;
    } cases[] = {
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << ""; },
         "Input past end"},
        {"only the end-of-file byte",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "\x1a"; }, "Input past end"},
        {"only blanks", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "    "; },
         "Input past end"},
        {"cut in its leading blanks, then the end-of-file byte",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "  \x1a SMITH\r\n"; },
         "Input past end"},
        {"a folder",
         [](const fs::path& p) {
             // The regular file has to go first, as a folder cannot be created under a name
             // already taken by a file.
             fs::remove(p);
             fs::create_directory(p);
         },
         "not a regular file"},
        {"a dangling link",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_symlink("gone.txt", p);
         },
         "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::FixtureDir dir;
        std::ofstream(dir.file("keys.txt")) << "5 Q\n";
        putMarkingProgram(dir.file("MORVANTE"), dir.file("mark"));
        c.arrange(dir.file("DATA.TXT"));
        // Taken after the file is arranged and before the run, so the bad DATA.TXT itself must
        // also come through unchanged.
        const auto before = contents(dir.path());
        const GameRun run =
            runGame({"--headless", "--data-dir", dir.path().string(), "--keys",
                     dir.file("keys.txt").string(), "--state", dir.file("state.json").string()},
                    dir.file("errors.txt"));
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(dir.file("DATA.TXT").string() + ": " + c.says), std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("no first item"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("Write a name on its first line, or remove it"),
                  std::string::npos)
            << run.errors;
        auto after = contents(dir.path());
        // The shell made this file after the first listing. Anything else new, such as state.json,
        // mark or CHK.GME, makes the comparison fail.
        after.erase("errors.txt");
        EXPECT_EQ(after, before) << "no game was played: no state, no CHK.GME, no main program";
    }
}

TEST(GameFiles, AnEmptyFirstLineOrNoDataFileStillPlaysAsAlways) {
    ASSERT_BUILT(kGame);
    const struct Case {
        // No value means no file at all, which is not the same as a file with nothing in it.
        std::optional<std::string> data;
        int status;
        const char* says;
    } cases[] = {
        {"\r\nSECOND\r\n\x1a", 7, ""},
        {std::nullopt, 1, "DATA.TXT: File not found"},
    };
    for (const Case& c : cases) {
        fixture::FixtureDir dir;
        std::ofstream(dir.file("keys.txt")) << "5 Q\n";
        putMarkingProgram(dir.file("MORVANTE"), dir.file("mark"));
        // Removed in both cases, so that without data none of the fixture's own file remains.
        fs::remove(dir.file("DATA.TXT"));
        if (c.data) std::ofstream(dir.file("DATA.TXT"), std::ios::binary) << *c.data;
        const GameRun run = runGame({"--headless", "--data-dir", dir.path().string(), "--keys",
                                     dir.file("keys.txt").string()},
                                    dir.file("errors.txt"));
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    }
}

// Each game reads the name and writes it back, so a lost quote or blank would spoil the next
// game's reading: SMITH, JOHN without quotes would come back as SMITH. In quotes, blanks and
// commas belong to the name and what follows the closing quote is dropped, so "BOB  ",7 becomes
// "BOB  ". Without quotes, the name ends at the comma and loses its outer blanks.
TEST(GameFiles, ANameKeepsItsCommaAndBlanksTenGamesInARow) {
    const struct Case {
        std::string before;  // DATA.TXT's first line as the main program wrote it
        std::string name;
        std::string line;  // as every game writes it back
    } cases[] = {
        {"\"SMITH, JOHN\"", "SMITH, JOHN", "\"SMITH, JOHN\""},
        {"\"  ANNE\"", "  ANNE", "\"  ANNE\""},
        {"\"BOB  \",7", "BOB  ", "\"BOB  \""},
        {"\"A,B,C\"", "A,B,C", "\"A,B,C\""},
        {"  PLAIN NAME  ,5", "PLAIN NAME", "PLAIN NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        fixture::FixtureDir dir;
        std::ofstream(dir.file("keys.txt")) << "5 Q\n";
        std::ofstream(dir.file("DATA.TXT"), std::ios::binary) << c.before << "\r\n 0 \r\n\x1a";
        Options options;
        options.headless = true;
        options.dataDir = dir.path();
        options.mainProgram = dir.mainProgram();
        options.keys = dir.file("keys.txt");
        // The folder is not renewed between games: the DATA.TXT one game leaves is what the next
        // one starts from.
        for (int game = 1; game <= 10; ++game) {
            const RunReport run = runHeadless(options);
            ASSERT_EQ(run.result.outcome, Outcome::HandedOver) << "game " << game;
            const std::string data = slurp(dir.file("DATA.TXT"));
            // Both the raw line and the item read from it are checked, because a wrongly quoted
            // line could still be seen only in one of them.
            EXPECT_EQ(data.substr(0, data.find("\r\n")), c.line) << "game " << game;
            EXPECT_EQ(readItem(dir.file("DATA.TXT")), c.name) << "game " << game;
        }
    }
}

// Both scripts fail at C300, one on its first command and the other after three that work, so the
// record must be named wherever in the picture the failure comes.
TEST(GameFiles, APictureThatFailsIsNamedByItsFileAndRecord) {
    const struct Case {
        int record;
        const char* script;
    } cases[] = {
        {13, "C300"},             // the first section drawn
        {14, "BM0,20C2R10C300"},  // the east strip, after it drew a little
    };
    for (const Case& c : cases) {
        fixture::FixtureDir dir;
        dir.setPicture(c.record, c.script);
        const fixture::FixtureRun run = fixture::runFixtureGame(dir.path(), {}, {.maxKeyReads = 5});
        EXPECT_EQ(run.result.outcome, Outcome::Error);
        // The whole message is compared, path included, so a change to its wording has to be made
        // here as well.
        EXPECT_EQ(run.result.message, wholePath(dir.file("MORVANTE.TXT")) + " record " +
                                          std::to_string(c.record) + ": Illegal function call");
    }
}

}  // namespace
}  // namespace seaward
