/*
 * Checks which command lines the game takes, which it refuses with status 2, and what reaches the
 * parsed options. A set exitStatus, even 0, means the command line ends the run, and an unset one
 * means the run goes on. Tests that need just the parsed result go through parse(), while the help
 * table test calls parseCommandLine itself because it needs the printed text. Window options
 * arrive as optional overrides, so some tests lay them over a Settings with withOverrides before
 * comparing. The last two tests start the built executable through runAlone and judge its exit
 * status and its two output streams.
 */
#include "frontend/common/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "frontend/common/settings.h"
#include "support/built.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Takes the arguments by value, so putting the program name in front changes a copy and the
// caller's row stays as written. Standard output and error are captured around the call, which
// keeps help texts and complaints out of the test log.
ParsedCommandLine parse(std::vector<const char*> args) {
    // A parser of argc and argv expects the program's name at index 0, so the first real argument
    // must stand at index 1. The insertion comes before size() and data() are read, as it changes
    // both.
    args.insert(args.begin(), "seaward");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto parsed = parseCommandLine(static_cast<int>(args.size()), args.data());
    // The texts are dropped, but both calls are needed: they end the captures, and GoogleTest
    // aborts when a capture starts while another of the same stream is still open.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(CommandLine, BadValuesEndWithStatusTwo) {
    const std::vector<std::vector<const char*>> bad = {
        {"--volume", "101"},   {"--speed", "0"},   {"--scale", "x"},
        {"--max-reads", "-3"}, {"--no-such-flag"}, {"--keys", "/nonexistent/keys.txt"},
        {"--trace", "t.txt"},  // a trace is for headless runs
        {"--tones", "t.txt"},
    };
    for (const auto& args : bad) {
        const auto parsed = parse(args);
        // Asserted before the next line dereferences the optional. The second argument is named
        // only if there is one, since the row with the unknown flag has a single element.
        ASSERT_TRUE(parsed.exitStatus) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(*parsed.exitStatus, 2) << args[0];
    }
}

// Whatever a run would ignore, or fail on only once a game has been played, ends it at once.
TEST(CommandLine, WhatARunWouldIgnoreOrFailOnLaterIsRefused) {
    const test::TempFolder scratch("seaward-cl");
    const std::filesystem::path dir = scratch.path();
    // Makes the scratch folder's "folder" and nothing named "missing", so the paths built below
    // cover a folder given as a file and a file whose parent does not exist.
    std::filesystem::create_directories(dir / "folder");
    const std::string keys = (dir / "keys.txt").string();
    // The unnamed stream is closed at the end of the statement, so the key script is complete on
    // disk before any row names it.
    std::ofstream(keys) << "5 Q\n";
    const std::string readOnly = (dir / "read-only.json").string();
    std::ofstream(readOnly) << "{}";
    // By default permissions() replaces the whole mode, leaving the owner the right to read and
    // nobody the right to write. The file exists, and it is the writing of it that must be
    // refused.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string missingFolder = (dir / "missing" / "s.json").string();
    const std::string folder = (dir / "folder").string();
    const std::string trace = (dir / "t.txt").string(), verified = (dir / "v.json").string();
    // The rows hold bare pointers into the strings above, so those strings must stay alive and
    // unchanged until the loops are done. A c_str() of a temporary would dangle here.
    const std::vector<std::vector<const char*>> bad = {
        {"--speed", "nan"},
        {"--speed", "inf"},
        {"--speed", "-infinity"},
        {"--speed", "NAN"},
        {"--volume", "nan"},
        {"--scale", "inf"},
        {"--max-reads", "nan"},
        {"--max-reads", "inf"},
        {"--headless", "--autopilot", "--campaigns", "nan"},
        {"--headless", "--campaigns", "3"},
        {"--headless", "--autopilot", "--keys", keys.c_str()},
        {"--headless", "--state", missingFolder.c_str()},
        {"--headless", "--state", folder.c_str()},
        {"--headless", "--state", readOnly.c_str()},
        {"--headless", "--screenshot", folder.c_str()},
        {"--record", missingFolder.c_str()},
        {"--headless", "--trace", folder.c_str()},
        {"--headless", "--tones", missingFolder.c_str()},
        {"--practice", "--keys", keys.c_str()},
        {"--practice", "--headless", "--trace", trace.c_str()},
        {"--verify", keys.c_str(), "--state", verified.c_str()},
        {"--practice", "--section", "14"},
        {"--practice", "--section", "3", "--cavern"},
        {"--section", "3"},
        {"--verify", keys.c_str(), "--practice"},
    };
    for (const auto& args : bad) {
        // Many rows start with the same option, so a failure shows the whole joined command line
        // instead of its first word.
        std::string line;
        for (const char* a : args) line += std::string(a) + " ";
        const auto parsed = parse(args);
        ASSERT_TRUE(parsed.exitStatus) << line;
        EXPECT_EQ(*parsed.exitStatus, 2) << line;
    }
    // This file does not exist yet but its folder does, which is enough for an output path. It is
    // the counterpart of missingFolder, whose parent is absent.
    const std::string newState = (dir / "new.json").string();
    const std::string screenshot = (dir / "folder" / "end.png").string();
    // Several rows are the near neighbours of refused ones: section 13 is taken where 14 is not,
    // three campaigns are fine once the autopilot plays, and a verification may name a data folder
    // though not a state file.
    const std::vector<std::vector<const char*>> good = {
        {"--speed", "0.5"},
        {"--headless", "--autopilot", "--campaigns", "3"},
        {"--headless", "--keys", keys.c_str(), "--state", newState.c_str()},
        {"--headless", "--screenshot", screenshot.c_str()},
        {"--practice", "--headless", "--keys", keys.c_str(), "--section", "13"},
        {"--practice", "--cavern"},
        {"--verify", keys.c_str(), "--data-dir", folder.c_str()},
    };
    // Reading args[1] needs every row of this table to have at least two elements; a lone flag
    // added here would read past the end.
    for (const auto& args : good) EXPECT_FALSE(parse(args).exitStatus) << args[0] << args[1];
}

TEST(CommandLine, HelpAndVersionEndWithStatusZero) {
    // An empty optional never equals 0, so the comparison also proves that a status was set.
    EXPECT_EQ(parse({"--help"}).exitStatus, 0);
    EXPECT_EQ(parse({"--version"}).exitStatus, 0);
}

// --help prints the option table and nothing else: every row with its every spelling and
// its text, and no option that is not a row.
TEST(CommandLine, HelpListsTheOptionTable) {
    const char* argv[] = {"seaward", "--help"};
    testing::internal::CaptureStdout();
    // Calls the parser directly because parse() throws the text away. A failed EXPECT goes on to
    // the next line, so the capture is ended in either case.
    EXPECT_EQ(parseCommandLine(2, argv).exitStatus, 0);
    const std::string help = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(help.rfind(std::string(commandLineSummary()) + "\n", 0), 0u) << help;
    EXPECT_NE(help.find(commandLineFooter()), std::string::npos);
    const auto options = commandLineOptions();
    for (const CommandLineOption& option : options) {
        std::string shown(option.names);
        // A row's names may carry a '!' that the help does not print, so it is taken out of the
        // copy before the search.
        std::erase(shown, '!');
        std::stringstream names{shown};
        // Splits the spellings at the commas: "-h,--help" is looked for as "-h" and then as
        // "--help".
        for (std::string name; std::getline(names, name, ',');) {
            EXPECT_NE(help.find(name), std::string::npos) << name;
        }
        EXPECT_NE(help.find(option.help), std::string::npos) << option.names;
        // An option that takes a value says what it takes; a flag takes none.
        const std::size_t at = help.find("  " + shown);
        // Must stop the test when the row is missing: npos plus an offset wraps round to a small
        // number, and the text cut out below would come from the wrong place.
        ASSERT_NE(at, std::string::npos) << shown;
        // Skips the two blanks of indentation and the names, then takes six characters, the length
        // of the longest type word, " FLOAT". For a row "  --x INT" found at 0 the cut starts at 5
        // and begins with " INT".
        const std::string after = help.substr(at + 2 + shown.size(), 6);
        const bool takes = after.rfind(" TEXT", 0) == 0 || after.rfind(" INT", 0) == 0 ||
                           after.rfind(" FLOAT", 0) == 0;
        EXPECT_EQ(takes, !option.value.empty()) << option.names;
    }
    std::stringstream lines{help};
    std::size_t listed = 0;
    // The loop above proves that the table's rows are all shown; this count proves the reverse.
    // Each comparison adds 1 or 0, so an option printed without a row would make the sum too
    // large.
    for (std::string line; std::getline(lines, line);) listed += line.rfind("  --", 0) == 0;
    EXPECT_EQ(listed, options.size() + 1) << help;  // and --version; "-h,--help" starts with -h
}

// The file options all get different names, so two values stored in each other's fields would be
// noticed.
TEST(CommandLine, HeadlessOptionsArrive) {
    const auto parsed = parse({"--headless", "--data-dir", "d", "--max-reads", "7", "--state",
                               "s.json", "--main-program", "/bin/true", "--trace", "t.txt",
                               "--tones", "n.txt", "--record", "r.keys"});
    ASSERT_FALSE(parsed.exitStatus);
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.dataDir, "d");
    EXPECT_EQ(parsed.options.maxReads, 7u);
    EXPECT_EQ(parsed.options.state, std::filesystem::path("s.json"));
    EXPECT_EQ(parsed.options.mainProgram, std::filesystem::path("/bin/true"));
    EXPECT_EQ(parsed.options.trace, std::filesystem::path("t.txt"));
    EXPECT_EQ(parsed.options.tones, std::filesystem::path("n.txt"));
    EXPECT_EQ(parsed.options.record, std::filesystem::path("r.keys"));
}

TEST(CommandLine, TheWindowStartsWithTheCardAndSteersWithTheArrowsUnlessTold) {
    struct Case {
        std::vector<const char*> args;
        bool arrowKeys, startCard;
    };
    const Case cases[] = {
        {{}, true, true},
        {{"--no-arrow-keys"}, false, true},
        {{"--arrow-keys"}, true, true},
        {{"--no-start-card"}, true, false},
        {{"--no-start-card", "--no-arrow-keys"}, false, false},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.args);
        ASSERT_FALSE(parsed.exitStatus);
        // The arrow keys are a setting, so the override is laid over default Settings first; the
        // rows that do not name them thereby check the default too. The start card is read from
        // the options directly.
        EXPECT_EQ(withOverrides({}, parsed.options.settings).arrowKeys, c.arrowKeys)
            << c.args.size();
        EXPECT_EQ(parsed.options.startCard, c.startCard) << c.args.size();
    }
}

// What the command line names holds for the run over what the settings kept, and nothing else.
TEST(CommandLine, EachWindowOptionNamedHoldsOverTheKeptSettings) {
    // Two sets of kept settings that differ in five switches alone. Each row for a switch starts
    // from the set where it stands the other way, as an option that did nothing would otherwise
    // pass.
    Settings on;
    on.scale = 4;
    on.integerScale = on.fullscreen = on.screenEffects = on.mute = on.arrowKeys = true;
    on.volume = 80;
    on.window.width = 1280, on.window.height = 960;
    Settings off = on;
    off.integerScale = off.fullscreen = off.screenEffects = off.mute = off.arrowKeys = false;
    struct Case {
        std::vector<const char*> args;
        // Refers to one of the two sets above rather than copying it, so they must outlive the
        // table.
        const Settings& kept;
        void (*change)(Settings&);
    };
    // The change is what the option should do to the kept settings. The empty command line and
    // --speed change nothing, as speed is no part of them. Naming a scale does more than set it:
    // the kept window size of 1280 by 960 goes to 0 by 0.
    const Case cases[] = {
        {{}, on, [](Settings&) {}},
        {{"--speed", "2"}, off, [](Settings&) {}},
        {{"--no-arrow-keys"}, on, [](Settings& s) { s.arrowKeys = false; }},
        {{"--arrow-keys"}, off, [](Settings& s) { s.arrowKeys = true; }},
        {{"--windowed"}, on, [](Settings& s) { s.fullscreen = false; }},
        {{"--fullscreen"}, off, [](Settings& s) { s.fullscreen = true; }},
        {{"--no-integer-scale"}, on, [](Settings& s) { s.integerScale = false; }},
        {{"--integer-scale"}, off, [](Settings& s) { s.integerScale = true; }},
        {{"--no-screen-effects"}, on, [](Settings& s) { s.screenEffects = false; }},
        {{"--screen-effects"}, off, [](Settings& s) { s.screenEffects = true; }},
        {{"--sound"}, on, [](Settings& s) { s.mute = false; }},
        {{"--mute"}, off, [](Settings& s) { s.mute = true; }},
        {{"--volume", "0"}, on, [](Settings& s) { s.volume = 0; }},
        {{"--scale", "16"},
         on,
         [](Settings& s) { s.scale = 16, s.window.width = s.window.height = 0; }},
    };
    for (const Case& c : cases) {
        // The first row has no arguments, and args[0] of an empty vector is undefined.
        const std::string named = c.args.empty() ? "(nothing)" : c.args[0];
        const auto parsed = parse(c.args);
        ASSERT_FALSE(parsed.exitStatus) << named;
        Settings expected = c.kept;
        c.change(expected);
        // Compares the settings as a whole, so an option that also disturbed a neighbouring
        // setting fails its row.
        EXPECT_TRUE(withOverrides(c.kept, parsed.options.settings) == expected) << named;
    }
}

// Noise keys go on top of the autopilot's keys; without it they would only be a key script.
TEST(CommandLine, NoiseKeysNeedTheAutopilot) {
    // Any file that exists will do; __FILE__ may be relative to another folder.
    const char* script = SEAWARD_SOURCE_DIR "/tests/command_line_test.cpp";
    const auto alone = parse({"--headless", "--noise-keys", script});
    ASSERT_TRUE(alone.exitStatus);
    EXPECT_EQ(*alone.exitStatus, 2);
    const auto withAutopilot = parse({"--headless", "--autopilot", "--noise-keys", script});
    ASSERT_FALSE(withAutopilot.exitStatus);
    EXPECT_EQ(withAutopilot.options.noiseKeys, std::filesystem::path(script));
    // The noise script must not land in the keys option as well, which the autopilot refuses to be
    // combined with.
    EXPECT_FALSE(withAutopilot.options.keys);
}

// Every number option at both ends of its range, just past them and where a number could
// lose its precision; and the program itself run with no arguments at all.
TEST(CommandLine, EachNumberIsTakenAtBothEndsAndRefusedJustPastThem) {
    // A double holds every value in this table, whatever the option's own type, and the comparison
    // is exact. The refused speeds are the doubles right next to 0.1 and 20, and the long decimal
    // must arrive as the very double 1.0 / 3, which a detour through float would spoil. The -1 in
    // value_or lies outside the ranges of volume and scale, so an option that never arrived cannot
    // pass for a value.
    const struct Case {
        std::vector<const char*> args;
        bool taken;
        double value;  // what arrives, when taken
        double (*arrived)(const Options&);
    } cases[] = {
        {{"--volume", "0"},
         true,
         0,
         [](const Options& o) { return double(o.settings.volume.value_or(-1)); }},
        {{"--volume", "100"},
         true,
         100,
         [](const Options& o) { return double(o.settings.volume.value_or(-1)); }},
        {{"--volume", "-1"}, false, 0, nullptr},
        {{"--volume", "101"}, false, 0, nullptr},
        {{"--volume", "50.5"}, false, 0, nullptr},
        {{"--speed", "0.1"}, true, 0.1, [](const Options& o) { return o.speed; }},
        {{"--speed", "1e-1"}, true, 0.1, [](const Options& o) { return o.speed; }},
        {{"--speed", "20"}, true, 20, [](const Options& o) { return o.speed; }},
        {{"--speed", "0.09999999999999999"}, false, 0, nullptr},
        {{"--speed", "20.000000000000004"}, false, 0, nullptr},
        {{"--speed", "0.333333333333333314829616256247"},
         true,
         1.0 / 3,
         [](const Options& o) { return o.speed; }},
        {{"--scale", "1"},
         true,
         1,
         [](const Options& o) { return double(o.settings.scale.value_or(-1)); }},
        {{"--scale", "16"},
         true,
         16,
         [](const Options& o) { return double(o.settings.scale.value_or(-1)); }},
        {{"--scale", "0"}, false, 0, nullptr},
        {{"--scale", "17"}, false, 0, nullptr},
        {{"--headless", "--autopilot", "--campaigns", "1"},
         true,
         1,
         [](const Options& o) { return double(o.campaigns); }},
        {{"--headless", "--autopilot", "--campaigns", "1000"},
         true,
         1000,
         [](const Options& o) { return double(o.campaigns); }},
        {{"--headless", "--autopilot", "--campaigns", "0"}, false, 0, nullptr},
        {{"--headless", "--autopilot", "--campaigns", "1001"}, false, 0, nullptr},
        {{"--max-reads", "0"}, true, 0, [](const Options& o) { return double(*o.maxReads); }},
        {{"--max-reads", "-1"}, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        const auto parsed = parse(c.args);
        if (!c.taken) {
            ASSERT_TRUE(parsed.exitStatus) << line;
            EXPECT_EQ(*parsed.exitStatus, 2) << line;
            // Refused rows have no function in arrived, so the loop must leave them before the
            // call below.
            continue;
        }
        ASSERT_FALSE(parsed.exitStatus) << line;
        EXPECT_EQ(c.arrived(parsed.options), c.value) << line;
    }
}

TEST(CommandLine, TheLargestReadingCountsArriveToTheLastDigit) {
    // Past 2^53 a double would round them; they are counted one by one.
    for (const char* n : {"9007199254740993", "9223372036854775807", "1"}) {
        const auto parsed = parse({"--max-reads", n});
        ASSERT_FALSE(parsed.exitStatus) << n;
        // Compared as text, so the test does no rounding of its own. The first number is 2^53 + 1,
        // which a double would turn into 9007199254740992.
        EXPECT_EQ(std::to_string(*parsed.options.maxReads), n);
    }
    // Past the largest a count holds there, as good as no limit; it never wraps to a few.
    for (const char* n : {"9223372036854775808", "18446744073709551617"}) {
        // The first number is 2^63, one more than the limit expected below. The second is 2^64 +
        // 1, which would come out as 1 if it wrapped in 64 bits.
        const auto parsed = parse({"--max-reads", n});
        ASSERT_FALSE(parsed.exitStatus) << n;
        EXPECT_EQ(*parsed.options.maxReads, 9223372036854775807u) << n;
    }
}

// What one run of the executable left behind: its exit status, or -1 if the command did not exit
// normally, and the text of both output streams.
struct Ran {
    int status;
    std::string out, err;
};

// The game executable in a folder of its own, with no display (unless env names one) and a
// home of its own. The display libraries keep what a failed connection allocated, which the
// leak checker would take for the game's.
Ran runAlone(const std::string& args, const std::string& env = "") {
    // The process id keeps test programs running side by side apart. Calls within one process
    // share the name, so they must follow one another; each removes the folder at its end.
    const fs::path dir =
        fs::temp_directory_path() / ("seaward-alone-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already in the environment are kept and the leak switch goes last, where it
    // overrides an earlier one. With "a=1" set the result is "a=1:detect_leaks=0"; unset or empty,
    // there is no stray colon in front.
    const std::string leaks = std::string(" ASAN_OPTIONS='") +
                              (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0'";
    // The order matters to env: the display variables are removed first, so the caller's env can
    // put one back. Both home variables point into the scratch folder, which keeps the player's
    // real files out of the run. The shell splits args, so a caller must quote paths in it, and
    // relative ones are looked up in the scratch folder after the cd.
    const std::string command =
        "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER" +
        leaks + " " + env + " HOME='" + (dir / "home").string() + "' XDG_DATA_HOME='" +
        (dir / "home" / "data").string() + "' '" +
        (fs::path(SEAWARD_BINARY_DIR) / "seaward").string() + "' " + args + " >out.txt 2>err.txt";
    // system() returns a wait status, not the exit code, so it has to be unpacked with the macros
    // below.
    const int raw = std::system(command.c_str());
    const auto slurp = [&](const char* name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // Both files are read here, before the folder that holds them is removed.
    Ran ran{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp("out.txt"), slurp("err.txt")};
    fs::remove_all(dir);
    return ran;
}

TEST(CommandLine, TheProgramWithNoArgumentsHelpOrVersion) {
    ASSERT_BUILT(fs::path(SEAWARD_BINARY_DIR) / "seaward");
    const Ran bare = runAlone("");
    // No display is a failure of the run and gives 1, distinct from the 2 of a faulty command
    // line.
    EXPECT_EQ(bare.status, 1) << bare.err;
    EXPECT_NE(bare.err.find("seaward: no display to open a window on; --headless runs without one"),
              std::string::npos)
        << bare.err;
    // It says why: what the player set, and what SDL made of it.
    const struct {
        // Assignments that runAlone places after its own removal of the display variables, so the
        // program sees exactly what the row names.
        const char* env;
        // Searched for as a part of the error text. Only the first has its closing bracket; the
        // others stop early and leave the rest of the message open.
        const char* why;
    } displays[] = {
        {"", "(neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"SDL_VIDEODRIVER=x11", "(neither DISPLAY nor WAYLAND_DISPLAY is set; SDL says: x11"},
        {"DISPLAY=/nowhere/x:0", "(the display /nowhere/x:0 could not be opened; SDL has only"},
        {"DISPLAY=/nowhere/x:0 SDL_VIDEODRIVER=x11",
         "(the display /nowhere/x:0 could not be opened; SDL says: x11"},
        {"WAYLAND_DISPLAY=/nowhere/w", "(the Wayland display /nowhere/w could not be opened"},
    };
    for (const auto& d : displays) {
        const Ran ran = runAlone("", d.env);
        EXPECT_EQ(ran.status, 1) << d.env;
        EXPECT_NE(ran.err.find(d.why), std::string::npos) << d.env << ": " << ran.err;
    }
    const Ran help = runAlone("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"--headless", "--keys", "--state", "--screenshot", "--trace",
                             "--tones", "--record", "--speed", "--volume", "Key scripts (--keys)"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const Ran version = runAlone("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("seaward ", 0), 0u) << version.out;
    // The same value is refused in the parser tests above; here the status must also come out as
    // the process's own, with the option named on standard error.
    const Ran bad = runAlone("--volume 101");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--volume"), std::string::npos) << bad.err;
}

// A key script the game cannot read is a fault of the command line, as a bad value is.
TEST(CommandLine, TheProgramWithABadKeyScriptEndsWithStatusTwoAndNamesTheLine) {
    ASSERT_BUILT(fs::path(SEAWARD_BINARY_DIR) / "seaward");
    test::TempFolder dir("seaward-bad-keys");
    std::ofstream(dir / "keys.txt") << "1 x\n2 nonsense here\n";
    // The quotes are for the shell that runAlone starts, which would split a path with blanks.
    const Ran ran = runAlone("--headless --keys '" + (dir / "keys.txt").string() + "'");
    EXPECT_EQ(ran.status, 2) << ran.err;
    EXPECT_NE(ran.err.find("seaward: " + (dir / "keys.txt").string() + ": key script line 2: "),
              std::string::npos)
        << ran.err;
}

}  // namespace
}  // namespace seaward
