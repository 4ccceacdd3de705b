/*
 * Checks how settings are found, parsed, written, overridden and kept while a program runs. The
 * SettingsText tests work on strings through parseSettings, while the SettingsFolder tests use
 * real files in a new temporary folder. Two kinds of bad input are told apart throughout: a
 * problem means the whole file is set aside for the defaults, while a refused game key loses only
 * that one binding. The KeptSettings tests near the end write the file behind the object's back to
 * show that each change is merged into what the file holds at that moment.
 */
#include "frontend/common/settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frontend/common/kept_settings.h"

namespace fs = std::filesystem;
using namespace seaward;

namespace {

// gtest runs SetUp and TearDown around each test, so no test sees another's files. Only root
// exists at first: config/seaward is missing until a test or writeSettings makes it.
class SettingsFolder : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string and not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "seaward-settings-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        file = root / "config" / "seaward" / "settings.ini";
    }
    // remove_all deletes a symbolic link itself and does not follow it, which matters for the
    // links the root test makes.
    void TearDown() override { fs::remove_all(root); }
    fs::path root, file;
};

// A field proves something in the round trip and override tests only where its value here differs
// from the default, so a new setting needs an unusual value in this function too. The negative x
// also takes a minus sign through the file. The game keys stay at their defaults; their round trip
// is checked with the swapped bindings further down.
Settings changedEverywhere() {
    Settings s;
    s.scale = 3;
    s.integerScale = true;
    s.fullscreen = true;
    s.screenEffects = true;
    s.volume = 35;
    s.mute = true;
    s.arrowKeys = false;
    s.window = {1280, 960, true, -40, 25};
    s.keys.help = "H";
    s.keys.pause = "Backspace";
    s.keys.screenshot = "Print Screen";
    return s;
}

}  // namespace

TEST(SettingsFile, FollowsTheXdgConfigFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_CONFIG_HOME counts. Unset, empty and relative values all fall back to
    // .config under HOME, and with no usable HOME either the result is an empty path.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/seaward/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/seaward/settings.ini"},
        {"", "/home/p", "/home/p/.config/seaward/settings.ini"},
        {"relative/cfg", "/home/p", "/home/p/.config/seaward/settings.ini"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // The message tests each pointer first, because streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(settingsFileFor(c.xdg, c.home), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST_F(SettingsFolder, WhatIsWrittenReadsBackAndAMissingFileGivesTheDefaults) {
    const SettingsRead none = readSettings(file);
    // No file at all is the normal first run, not a problem.
    EXPECT_FALSE(none.problem);
    EXPECT_EQ(none.settings, Settings{});

    const Settings s = changedEverywhere();
    // The folders above the file do not exist yet, so this also shows that writeSettings makes
    // them.
    writeSettings(file, s);
    const SettingsRead back = readSettings(file);
    // gtest evaluates the streamed message only when the check fails, which is just when problem
    // holds a value to read.
    EXPECT_FALSE(back.problem) << *back.problem;
    EXPECT_EQ(back.settings, s);
    // Written beside and renamed: no temporary is left.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);

    // A window never placed writes no position, and reads back unplaced.
    Settings unplaced;
    unplaced.window.width = 960;
    unplaced.window.height = 720;
    writeSettings(file, unplaced);
    EXPECT_EQ(readSettings(file).settings, unplaced);
}

TEST(SettingsText, AHandWrittenFileIsReadAsAPlayerWouldWriteIt) {
    // Section names, setting names and yes/no words are matched without regard to case, spaces
    // around the equals sign are optional, and both ; and # open a comment line. Volume 0 is a
    // real value, not a missing one.
    const SettingsRead read = parseSettings(
        "; a comment\n[Window]\nScale = 2\nfullscreen=ON\n# another\n[sound]\nvolume = 0\n"
        "mute = true\n[keys]\narrow-keys = no\nhelp = F10\n",
        "settings.ini");
    ASSERT_FALSE(read.problem) << *read.problem;
    EXPECT_EQ(read.settings.scale, 2);
    EXPECT_TRUE(read.settings.fullscreen);
    EXPECT_EQ(read.settings.volume, 0);
    EXPECT_TRUE(read.settings.mute);
    EXPECT_FALSE(read.settings.arrowKeys);
    EXPECT_EQ(read.settings.keys.help, "F10");
    EXPECT_EQ(read.settings.keys.mute, "F2");  // not named: the default
}

// The game's seven keys may move, and may swap; one that would take a key something else
// has keeps its default, and the player is told which and why.
TEST(SettingsText, GameKeysMoveAndEachClashIsRefused) {
    // When left takes 6, right still has 6 by default and moves away only on the next line. The
    // swap is accepted, so a clash has to be judged on the bindings as the whole file leaves them,
    // not line by line.
    const SettingsRead swapped = parseSettings(
        "[keys]\nleft = 6\nright = 4\nfire = J\nstop = x\ngive-up = Delete\n", "s.ini");
    ASSERT_FALSE(swapped.problem) << *swapped.problem;
    EXPECT_TRUE(swapped.refused.empty());
    // The order of the fields is left, right, up, down, stop, fire, give-up. Up and down were not
    // named and stay on 8 and 2.
    EXPECT_EQ(swapped.settings.gameKeys, (GameKeyBindings{"6", "4", "8", "2", "x", "J", "Delete"}));
    EXPECT_EQ(parseSettings(formatSettings(swapped.settings), "s.ini").settings, swapped.settings);
    const struct Case {
        const char* text;
        RefusedKey refused;
    } cases[] = {
        {"[keys]\nfire = 4\n", {"fire", "fire = 4 is the key of left; fire stays on Space"}},
        {"[keys]\nup = space\n", {"up", "up = space is the key of fire; up stays on 8"}},
        {"[keys]\nfire = J\nstop = j\n", {"stop", "stop = j is the key of fire; stop stays on S"}},
        {"[keys]\nfire = F1\n",
         {"fire", "fire = F1 is the window's help key; fire stays on Space"}},
        {"[keys]\nhelp = F9\ndown = F9\n",
         {"down", "down = F9 is the window's help key; down stays on 2"}},
        {"[keys]\nleft = p\n", {"left", "left = p is the window's pause key; left stays on 4"}},
        {"[keys]\nleft = Escape\n",
         {"left", "left = Escape is a key the window keeps; left stays on 4"}},
        {"[keys]\ngive-up = Backspace\n",
         {"give-up", "give-up = Backspace is a key the window keeps; give-up stays on Q"}},
        {"[keys]\nstop = F7\n", {"stop", "stop = F7 is a key the window keeps; stop stays on S"}},
    };
    for (const Case& c : cases) {
        const SettingsRead read = parseSettings(c.text, "s.ini");
        ASSERT_FALSE(read.problem) << *read.problem;
        EXPECT_EQ(read.refused, std::vector<RefusedKey>{c.refused}) << c.text;
        // The table ties each action's name to its member in GameKeyBindings, which lets the loop
        // find the refused binding and compare it with the default.
        for (const GameKeyAction& a : kGameKeyActions)
            if (c.refused.action == a.name) {
                EXPECT_EQ(read.settings.gameKeys.*a.key, GameKeyBindings{}.*a.key) << c.text;
            }
    }
    // A binding with no key at all is damage, not a clash, so it sets problem and not refused.
    EXPECT_EQ(parseSettings("[keys]\nfire =\n", "s.ini").problem,
              "s.ini line 2: fire names no key");
}

TEST(SettingsText, ADamagedFileIsNamedWithItsLineAndGivesTheDefaults) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // A fault that lies in one line is reported with its number; one that lies between two
    // settings, such as a shared key or a width without a height, names only the file. A window
    // key placed on one the game reads by default is a problem here, while a game key that clashes
    // is merely refused.
    const Case cases[] = {
        {"[window]\nscale = 2\nscale = 17\n",
         "s.ini line 3: scale must be a whole number from 0 to 16"},
        {"[window]\nscale = 2x\n", "s.ini line 2: scale must be a whole number"},
        {"[window]\nscale = -1\n", "s.ini line 2: scale must be"},
        {"[sound]\nvolume = 101\n", "s.ini line 2: volume must be a whole number from 0 to 100"},
        {"[sound]\n\nmute = maybe\n", "s.ini line 3: mute must be yes or no"},
        {"[window]\nfullscreen\n", "s.ini line 2: not a setting"},
        {"scale = 2\n", "s.ini line 1: no section []"},
        {"[windows]\nscale = 2\n", "s.ini line 2: no section [windows]"},
        {"[window]\nzoom = 2\n", "s.ini line 2: no setting \"zoom\" in [window]"},
        {"[keys]\npause = S\n", "s.ini line 2: pause = S is a key the game reads"},
        {"[keys]\nhelp = space\n", "s.ini line 2: help = space is a key the game reads"},
        {"[keys]\nmute = Keypad 4\n", "s.ini line 2: mute = Keypad 4 is a key the game reads"},
        {"[keys]\nhelp = Escape\n", "s.ini line 2: help = Escape is a pause key"},
        {"[keys]\nhelp =\n", "s.ini line 2: help names no key"},
        {"[keys]\nhelp = F12\n", "s.ini: help and screenshot share the key F12"},
        {"[keys]\nhelp = F9\nmute = f9\n", "s.ini: help and mute share the key F9"},
        {"[keys]\npause = F12\n", "s.ini: screenshot and pause share the key F12"},
        {"[window]\nwidth = 800\n", "s.ini: width and height go together"},
        {"[window]\ny = 8\n", "s.ini: x and y go together"},
        {"[window]\n[broken\n", "s.ini line 2:"},
    };
    for (const Case& c : cases) {
        const SettingsRead read = parseSettings(c.text, "s.ini");
        ASSERT_TRUE(read.problem) << c.text;
        // rfind from position 0 matches only at the start, so an expected text may stop early, as
        // the last row does after the line number.
        EXPECT_EQ(read.problem->rfind(c.problem, 0), 0u) << *read.problem;
        EXPECT_EQ(read.settings, Settings{}) << c.text;
    }
}

TEST(SettingsText, EachNumberIsTakenAtBothEndsAndRefusedJustPastThem) {
    // Exactly one of field and placement is set in a row, as the window numbers live in a nested
    // struct. The text in before supplies the partner of width, height, x or y; without it the
    // file would fail for the missing half and the limit would go untested.
    const struct Case {
        const char* name;
        int low, high;
        const char* before;  // the section, and the other half of a pair
        int Settings::*field;
        int WindowPlacement::*placement;
    } cases[] = {
        {"scale", 0, 16, "[window]\n", &Settings::scale, nullptr},
        {"volume", 0, 100, "[sound]\n", &Settings::volume, nullptr},
        {"width", 1, 16384, "[window]\nheight = 9\n", nullptr, &WindowPlacement::width},
        {"height", 1, 16384, "[window]\nwidth = 9\n", nullptr, &WindowPlacement::height},
        {"x", -32768, 32767, "[window]\ny = 0\n", nullptr, &WindowPlacement::x},
        {"y", -32768, 32767, "[window]\nx = 0\n", nullptr, &WindowPlacement::y},
    };
    for (const Case& c : cases) {
        const auto read = [&](int value) {
            return parseSettings(
                std::string(c.before) + c.name + " = " + std::to_string(value) + "\n", "s.ini");
        };
        for (const int value : {c.low, c.high}) {
            const SettingsRead r = read(value);
            ASSERT_FALSE(r.problem) << *r.problem;
            EXPECT_EQ(c.field ? r.settings.*c.field : r.settings.window.*c.placement, value)
                << c.name;
        }
        for (const int value : {c.low - 1, c.high + 1}) {
            const SettingsRead r = read(value);
            ASSERT_TRUE(r.problem) << c.name << " = " << value;
            EXPECT_NE(r.problem->find(std::string(c.name) + " must be a whole number from " +
                                      std::to_string(c.low) + " to " + std::to_string(c.high)),
                      std::string::npos)
                << *r.problem;
        }
    }
}

TEST_F(SettingsFolder, AFileUpToSixtyFourKilobytesIsReadAndALargerOneIsNot) {
    fs::create_directories(file.parent_path());
    const std::string setting = "[sound]\nvolume = 7\n";
    for (const std::size_t size : {std::size_t{64 * 1024}, std::size_t{64 * 1024 + 1}}) {
        // Comment lines of 64 bytes, each short enough for the reader's line limit.
        std::string comments;
        // The setting takes 19 bytes, leaving 65517 of 65536 for comments. The loop adds 1023
        // lines of 64 bytes and stops with 45 to go, which the last line fills with #, 43 x and a
        // line end. One byte more in the second round makes that 44 x.
        while (size - setting.size() - comments.size() > 64)
            comments += "#" + std::string(62, 'x') + "\n";
        comments += "#" + std::string(size - setting.size() - comments.size() - 2, 'x') + "\n";
        // The setting comes last, so reading volume 7 shows that the file was taken to its end.
        // The unnamed stream closes when the statement ends, so the size checked next is final.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << comments << setting;
        ASSERT_EQ(fs::file_size(file), size);
        const SettingsRead read = readSettings(file);
        if (size == 64 * 1024) {
            EXPECT_FALSE(read.problem) << *read.problem;
            EXPECT_EQ(read.settings.volume, 7);
        } else {
            ASSERT_TRUE(read.problem);
            EXPECT_EQ(*read.problem, file.string() + ": not a settings file");
        }
    }
}

TEST_F(SettingsFolder, AFileThatIsNoTextOrNoFileIsReported) {
    fs::create_directories(file.parent_path());
    // The length is given because the text holds a zero byte, where a plain literal would be cut:
    // 18 characters of settings and the two control bytes make 20.
    std::ofstream(file, std::ios::binary) << std::string("[window]\nscale = 2\0\1", 20);
    SettingsRead read = readSettings(file);
    ASSERT_TRUE(read.problem);
    EXPECT_NE(read.problem->find(file.string()), std::string::npos);
    EXPECT_EQ(read.settings, Settings{});

    fs::remove(file);
    // A folder now stands where the file should be, so the path exists but cannot be read as a
    // file.
    fs::create_directory(file);
    read = readSettings(file);
    ASSERT_TRUE(read.problem);
    EXPECT_NE(read.problem->find(file.string()), std::string::npos);
    // And it cannot be written either: the error names it.
    try {
        writeSettings(file, Settings{});
        // Reached only if writeSettings returns, which would mean no error was raised.
        ADD_FAILURE() << "a folder was written over";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("settings.ini"), std::string::npos) << e.what();
    }
}

// A window key changes one setting: that one is kept, and carried to a game played again,
// and no other.
TEST(SettingsText, AWindowKeysChangeIsKeptAndCarriedAloneAndWhole) {
    const Settings all = changedEverywhere();
    struct Case {
        WindowSetting which;
        void (*expect)(Settings&, const Settings&);
    };
    // Each function copies a single field, so the row states on its own which setting may change.
    const Case cases[] = {
        {WindowSetting::Mute, [](Settings& s, const Settings& n) { s.mute = n.mute; }},
        {WindowSetting::Volume, [](Settings& s, const Settings& n) { s.volume = n.volume; }},
        {WindowSetting::ScreenEffects,
         [](Settings& s, const Settings& n) { s.screenEffects = n.screenEffects; }},
        {WindowSetting::IntegerScale,
         [](Settings& s, const Settings& n) { s.integerScale = n.integerScale; }},
        {WindowSetting::Fullscreen,
         [](Settings& s, const Settings& n) { s.fullscreen = n.fullscreen; }},
    };
    for (const Case& c : cases) {
        // Changed everywhere, and changed in that one setting only.
        Settings only;
        c.expect(only, all);
        // The first round shows that the other changed settings are left behind; the second that
        // the one setting is enough by itself. Both must give defaults plus that field, whether it
        // goes through the kept settings or through the overrides.
        for (const Settings& now : {all, only}) {
            Settings kept;
            copySetting(c.which, now, kept);
            EXPECT_EQ(kept, only) << static_cast<int>(c.which);
            SettingsOverrides carried;
            overrideSetting(c.which, now, carried);
            EXPECT_EQ(withOverrides(Settings{}, carried), only) << static_cast<int>(c.which);
        }
    }
}

TEST(SettingsText, TheCommandLineHoldsForOneRunOverWhatIsKept) {
    const Settings kept = changedEverywhere();
    EXPECT_EQ(withOverrides(kept, SettingsOverrides{}), kept);
    // Every option the command line named wins; the rest stay as kept.
    SettingsOverrides o;
    // An override can be unset, which is not the same as false: integerScale and fullscreen are
    // true in kept and must be turned off, while mute is not named here and stays on.
    o.scale = 2, o.integerScale = false, o.fullscreen = false, o.volume = 90;
    const Settings run = withOverrides(kept, o);
    EXPECT_EQ(run.scale, 2);
    // The kept width of 1280 would otherwise compete with the scale, so it goes back to 0.
    EXPECT_EQ(run.window.width, 0);  // the scale named decides the size
    EXPECT_TRUE(run.window.placed);  // but not the place
    EXPECT_FALSE(run.integerScale);
    EXPECT_FALSE(run.fullscreen);
    EXPECT_EQ(run.volume, 90);
    EXPECT_TRUE(run.mute);
    EXPECT_TRUE(run.screenEffects);
    EXPECT_FALSE(run.arrowKeys);
    EXPECT_EQ(run.keys, kept.keys);
}

namespace {

// Binary reading lets a test compare a file byte for byte, to show it was not rewritten even in an
// equivalent form. A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Both programs with a window keep their changes into the file as it is at that moment, so
// neither undoes what the other wrote meanwhile; a damaged file stays as it is for both.
TEST_F(SettingsFolder, AChangeIsKeptIntoTheFileAsItIsThenAndADamagedFileIsLeftAlone) {
    Settings first;
    first.volume = 30;
    writeSettings(file, first);
    // Reads the file now, with volume 30, and the write below then makes its copy out of date.
    KeptSettings kept("test", file);
    EXPECT_EQ(kept.kept().volume, 30);
    EXPECT_FALSE(kept.problem());
    Settings other = first;  // another program, meanwhile
    other.volume = 50;
    other.integerScale = true;
    writeSettings(file, other);
    Settings now = kept.kept();
    now.mute = true;
    // now still says volume 30, but only mute is taken from it. The file must end with the other
    // program's volume 50 and integer scale, plus mute.
    kept.change(WindowSetting::Mute, now);
    kept.place({0, 0, true, 5, 5});  // no size: nothing to keep
    Settings expected = other;
    expected.mute = true;
    EXPECT_EQ(readSettings(file).settings, expected);
    kept.place({800, 600, true, 10, 20});
    expected.window = {800, 600, true, 10, 20};
    EXPECT_EQ(readSettings(file).settings, expected);
    // Carried to a game played again: the changed setting, nothing else.
    SettingsOverrides carried;
    kept.carryInto(carried, now);
    SettingsOverrides mute;
    mute.mute = true;
    EXPECT_TRUE(carried == mute);

    std::ofstream(file, std::ios::trunc) << "[window]\nscale = lots\n";
    const std::string damaged = fileBytes(file);
    KeptSettings onDamaged("test", file);
    EXPECT_TRUE(onDamaged.problem());
    EXPECT_EQ(onDamaged.kept(), Settings{});
    // Both calls must leave the damaged text as it is, so that the player can still mend it by
    // hand.
    onDamaged.change(WindowSetting::Fullscreen, now);
    onDamaged.place({800, 600, true, 10, 20});
    EXPECT_EQ(fileBytes(file), damaged);
    // Damaged after the start: left alone too.
    writeSettings(file, first);
    // Opened while the file was good, so the object has no problem of its own. The change has to
    // read the file again to notice the damage.
    KeptSettings before("test", file);
    std::ofstream(file, std::ios::trunc) << "[window]\nscale = lots\n";
    before.change(WindowSetting::Mute, now);
    EXPECT_EQ(fileBytes(file), damaged);
}

// Root keeps no settings in a folder of another user's (HOME or XDG_CONFIG_HOME a
// player's, or a link the player planted there): it says so in one line, plays with the
// defaults, and reads, makes, writes and gives away nothing there.
TEST_F(SettingsFolder, RootKeepsNoSettingsInAnotherUsersFolder) {
    const passwd* nobody = ::getpwnam("nobody");
    // Giving files to another user takes root, so for anyone else the test is skipped. getpwnam
    // returns storage that a later lookup may overwrite, so its ids are used only in the set-up
    // below, before any KeptSettings is made.
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and the user nobody";
    const auto give = [&](const fs::path& p) {
        // lchown changes the owner of a link itself. chown would follow it and give away
        // roots-own, which has to stay root's for the checks at the end.
        ASSERT_EQ(::lchown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << p;
    };
    const fs::path home = root / "home", rootsOwn = root / "roots-own";
    fs::create_directories(home);
    fs::create_directories(rootsOwn);
    give(home);
    // create_directories leaves every level to root, so each has to be given away on its own.
    fs::create_directories(root / "own-home/.config/seaward");
    give(root / "own-home");
    give(root / "own-home/.config");
    give(root / "own-home/.config/seaward");
    std::ofstream(root / "own-home/.config/seaward/settings.ini") << "[sound]\nvolume = 30\n";
    give(root / "own-home/.config/seaward/settings.ini");
    fs::create_directories(root / "xdg-home");
    give(root / "xdg-home");
    fs::create_symlink(rootsOwn, root / "xdg-home/config");
    give(root / "xdg-home/config");
    fs::create_symlink(rootsOwn, root / "planted");
    give(root / "planted");
    struct Case {
        const char* what;
        fs::path file;
        fs::path refusedAt;
    };
    // refusedAt is the first folder or link on the path that belongs to nobody. In the last two
    // rows the folder the link leads to is root's own, so looking only at where the path ends
    // would miss it.
    const Case cases[] = {
        {"a fresh home of nobody's", home / ".config/seaward/settings.ini", home},
        {"nobody's own settings", root / "own-home/.config/seaward/settings.ini",
         root / "own-home"},
        {"XDG_CONFIG_HOME a link of nobody's to root's folder",
         root / "xdg-home/config/seaward/settings.ini", root / "xdg-home"},
        {"the configuration folder itself such a link", root / "planted/seaward/settings.ini",
         root / "planted"},
    };
    Settings loud;
    loud.volume = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the constructor runs under the capture, so the single line counted below is what it
        // says on opening.
        testing::internal::CaptureStderr();
        KeptSettings kept("seaward", c.file);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(kept.kept(), Settings{});
        // False tells the caller that nothing was kept.
        EXPECT_FALSE(kept.change(WindowSetting::Volume, loud));
        EXPECT_FALSE(kept.place({800, 600, true, 10, 20}));
        EXPECT_EQ(said.rfind("seaward: the settings are not kept in " + c.file.string() +
                                 ", played with the defaults: ",
                             0),
                  0u)
            << said;
        EXPECT_NE(said.find(c.refusedAt.string()), std::string::npos) << said;
        EXPECT_NE(said.find("nobody"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // The refusal also holds for a direct write, which reports it by throwing instead of
        // returning false.
        EXPECT_THROW(writeSettings(c.file, loud), std::runtime_error);
    }
    EXPECT_FALSE(fs::exists(home / ".config")) << "root made a folder in the player's home";
    EXPECT_EQ(fileBytes(root / "own-home/.config/seaward/settings.ini"), "[sound]\nvolume = 30\n");
    struct stat st {};
    // Nothing may have arrived through the links: the folder they lead to is still root's and
    // still empty.
    ASSERT_EQ(::stat(rootsOwn.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_TRUE(fs::is_empty(rootsOwn));
    // Root's own folder: kept as ever, and root's.
    const fs::path roots = root / "roots-home/.config/seaward/settings.ini";
    // The counterpart to the refusals: roots-home does not exist yet, so the change has to make
    // the folders, and they must belong to root.
    KeptSettings own("seaward", roots);
    EXPECT_TRUE(own.change(WindowSetting::Volume, loud));
    EXPECT_EQ(readSettings(roots).settings.volume, 90);
    ASSERT_EQ(::stat(roots.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}
