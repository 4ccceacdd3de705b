/*
 * Turns the text of an INI file into a Settings value, turns a Settings back into that text, and
 * lays one run's overrides over the kept values. Reading goes from the file's bytes to inih, which
 * calls handler for each entry; handler picks the section, and that section's function checks the
 * value and stores it in a Parse. Checks that need several entries at once (pairs, shared keys,
 * clashing game keys) wait until the whole text has been parsed. A fault gives up everything read
 * and leaves the defaults with a problem text, while a clashing game key loses only its own
 * binding.
 */
#include "frontend/common/settings.h"

#include <ini.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "services/file_bytes.h"
#include "services/file_replace.h"
#include "services/folder_access.h"

namespace seaward {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Goes through unsigned char because std::tolower is undefined for a negative char, which a byte
// of UTF-8 text can be.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The keys the game reads (and the keys that steer for it): a window key there would steal them.
constexpr std::array kGameKeyNames = {
    "2",        "4",        "6",    "8",     "s",  "q",    "space",  "keypad 2",    "keypad 4",
    "keypad 6", "keypad 8", "left", "right", "up", "down", "return", "keypad enter"};
// Always pause, whatever the bindings say.
constexpr std::array kFixedPauseNames = {"escape", "pause"};

using KeyField = std::pair<const char*, std::string WindowKeyBindings::*>;
// The one table behind reading, the clash checks and writing; its order is the order in the
// written file. The names must be lower case, as handler lowers an entry's name before it is
// looked up here. They must also differ from the names in kGameKeyActions, which are tried first
// in [keys].
constexpr std::array<KeyField, 9> kKeyFields = {{
    {"help", &WindowKeyBindings::help},
    {"mute", &WindowKeyBindings::mute},
    {"volume-down", &WindowKeyBindings::volumeDown},
    {"volume-up", &WindowKeyBindings::volumeUp},
    {"effects", &WindowKeyBindings::effects},
    {"integer-scale", &WindowKeyBindings::integerScale},
    {"fullscreen", &WindowKeyBindings::fullscreen},
    {"screenshot", &WindowKeyBindings::screenshot},
    {"pause", &WindowKeyBindings::pause},
}};

std::optional<bool> parseBool(std::string_view text) {
    const std::string t = lower(text);
    if (t == "yes" || t == "true" || t == "on" || t == "1") return true;
    if (t == "no" || t == "false" || t == "off" || t == "0") return false;
    return std::nullopt;
}

// Takes the whole text or nothing: "12px" stops at the p, so at != end refuses it, and a number
// too large for int comes back as an error. from_chars skips no blanks and takes no plus sign.
// Both low and high are allowed values.
std::optional<int> parseInt(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value < low || value > high) return std::nullopt;
    return value;
}

// What handler carries from one call of inih to the next. The settings start as the defaults, so
// an entry the file leaves out keeps its default. The seen marks are needed because the values
// cannot tell: x = 0 may have been read or be the default.
struct Parse {
    Settings settings;
    std::string why;  // of the first fault
    bool widthSeen = false, heightSeen = false, xSeen = false, ySeen = false;
};

// A fault in the line just read, as inih counts lines.
int fault(Parse& p, std::string why) {
    // inih can read on after an error and returns the first line that had one, so a later fault
    // must not replace the reason already kept.
    if (p.why.empty()) p.why = std::move(why);
    // To inih, 0 from a handler means an error in the line.
    return 0;
}

// Returns what handler gives back to inih: 1 once stored, 0 after a fault, when the target keeps
// its value.
int number(Parse& p, std::string_view name, std::string_view value, int low, int high, int& to) {
    const auto v = parseInt(value, low, high);
    if (!v)
        return fault(p, std::string(name) + " must be a whole number from " + std::to_string(low) +
                            " to " + std::to_string(high) + ", not \"" + std::string(value) + "\"");
    to = *v;
    return 1;
}

int flag(Parse& p, std::string_view name, std::string_view value, bool& to) {
    const auto v = parseBool(value);
    if (!v)
        return fault(p,
                     std::string(name) + " must be yes or no, not \"" + std::string(value) + "\"");
    to = *v;
    return 1;
}

int windowEntry(Parse& p, const std::string& name, const char* value) {
    Settings& s = p.settings;
    if (name == "scale") return number(p, name, value, 0, 16, s.scale);
    if (name == "integer-scale") return flag(p, name, value, s.integerScale);
    if (name == "fullscreen") return flag(p, name, value, s.fullscreen);
    if (name == "screen-effects") return flag(p, name, value, s.screenEffects);
    // The comma sets the mark and then returns what number gives. A refused value leaves its mark
    // too, but parseSettings returns on the fault before it looks at the marks. The range starts
    // at 1, so a size "from the scale" is expressed by leaving out both entries, not by 0.
    if (name == "width")
        return p.widthSeen = true, number(p, name, value, 1, 16384, s.window.width);
    if (name == "height")
        return p.heightSeen = true, number(p, name, value, 1, 16384, s.window.height);
    if (name == "x") return p.xSeen = true, number(p, name, value, -32768, 32767, s.window.x);
    if (name == "y") return p.ySeen = true, number(p, name, value, -32768, 32767, s.window.y);
    return fault(p, "no setting \"" + name + "\" in [window]");
}

int soundEntry(Parse& p, const std::string& name, const char* value) {
    if (name == "volume") return number(p, name, value, 0, 100, p.settings.volume);
    if (name == "mute") return flag(p, name, value, p.settings.mute);
    return fault(p, "no setting \"" + name + "\" in [sound]");
}

int keysEntry(Parse& p, const std::string& name, const char* value) {
    if (name == "arrow-keys") return flag(p, name, value, p.settings.arrowKeys);
    for (const auto& [field, member] : kKeyFields) {
        if (name != field) continue;
        // Lowered only for the comparisons, so "SPACE" is found as "space".
        const std::string key = lower(value);
        if (key.empty()) return fault(p, name + " names no key");
        if (std::find(kGameKeyNames.begin(), kGameKeyNames.end(), key) != kGameKeyNames.end())
            return fault(p, name + " = " + value + " is a key the game reads");
        // The pause action itself may name Escape or Pause, since those keys pause anyway; for
        // another action they would do two things.
        if (name != "pause" && std::find(kFixedPauseNames.begin(), kFixedPauseNames.end(), key) !=
                                   kFixedPauseNames.end())
            return fault(p, name + " = " + value + " is a pause key");
        // Stored as the player spelled it, so formatSettings writes the same spelling back.
        p.settings.keys.*member = value;
        return 1;
    }
    return fault(p, "no setting \"" + name + "\" in [keys]");
}

// Three answers: 1 for a key stored, 0 for a fault, -1 when the name is no game key. Only -1 lets
// handler go on to keysEntry. Clashes are not looked for here, because the entry that clashes may
// come later in the file.
int gameKeyEntry(Parse& p, const std::string& name, const char* value) {
    for (const GameKeyAction& a : kGameKeyActions) {
        if (name != a.name) continue;
        if (lower(value).empty()) return fault(p, name + " names no key");
        p.settings.gameKeys.*a.key = value;
        return 1;
    }
    return -1;
}

// inih hands back as user the Parse that parseSettings gave it. Section and entry names are
// lowered, so [Window] and [window] are the same; the value is passed on untouched. An entry above
// the first section arrives with an empty section name and ends as a fault.
int handler(void* user, const char* section, const char* name, const char* value) {
    auto& p = *static_cast<Parse*>(user);
    const std::string s = lower(section), n = lower(name);
    if (s == "window") return windowEntry(p, n, value);
    if (s == "sound") return soundEntry(p, n, value);
    if (s == "keys") {
        if (const int game = gameKeyEntry(p, n, value); game >= 0) return game;
        return keysEntry(p, n, value);
    }
    return fault(p, "no section [" + std::string(section) + "]");
}

// Two actions on one key would leave one of them unreachable.
std::optional<std::string> sharedKey(const WindowKeyBindings& keys) {
    // Each pair is compared once, as j starts after i. Defaults count too: a file with only mute =
    // F1 gives "help and mute share the key F1", because help still holds F1.
    for (std::size_t i = 0; i < kKeyFields.size(); ++i)
        for (std::size_t j = i + 1; j < kKeyFields.size(); ++j)
            if (lower(keys.*kKeyFields[i].second) == lower(keys.*kKeyFields[j].second))
                return std::string(kKeyFields[i].first) + " and " + kKeyFields[j].first +
                       " share the key " + keys.*kKeyFields[i].second;
    return std::nullopt;
}

// Keys that are the window's whatever the bindings say, or a practice's.
constexpr std::array kReservedKeyNames = {"escape", "pause",  "backspace",
                                          "f7",     "return", "keypad enter"};

// A game key on a key that something else takes would leave an action unreachable: it keeps
// its default, and the player is told. Defaults never clash with each other or a window key,
// so one pass over the keys moved suffices.
std::vector<RefusedKey> refuseClashingGameKeys(Settings& s) {
    std::vector<RefusedKey> refused;
    const GameKeyBindings standard;
    for (std::size_t i = 0; i < std::size(kGameKeyActions); ++i) {
        const GameKeyAction& a = kGameKeyActions[i];
        const std::string key = lower(s.gameKeys.*a.key);
        // What clashes with a default is the other binding's fault.
        if (key == lower(standard.*a.key)) continue;
        std::string taken;
        // Compares with the bindings as they stand at this moment, including those already put
        // back. left = 6 with right = 4 is a plain swap and passes. With left = X and right = X,
        // left is refused and returns to 4, and right, looked at later, keeps X.
        for (std::size_t j = 0; j < std::size(kGameKeyActions) && taken.empty(); ++j)
            if (j != i && lower(s.gameKeys.*kGameKeyActions[j].key) == key)
                taken = std::string("the key of ") + kGameKeyActions[j].name;
        // The first reason found is the one told: another game key, then a window key, then a
        // reserved key.
        for (const auto& [field, member] : kKeyFields)
            if (taken.empty() && lower(s.keys.*member) == key)
                taken = std::string("the window's ") + field + " key";
        if (taken.empty() && std::find(kReservedKeyNames.begin(), kReservedKeyNames.end(), key) !=
                                 kReservedKeyNames.end())
            taken = "a key the window keeps";
        if (taken.empty()) continue;
        // The message quotes the key asked for, so it is built before the binding goes back to its
        // default.
        refused.push_back({a.name, std::string(a.name) + " = " + s.gameKeys.*a.key + " is " +
                                       taken + "; " + a.name + " stays on " + standard.*a.key});
        s.gameKeys.*a.key = standard.*a.key;
    }
    return refused;
}

const char* yesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

// An empty variable counts as unset, like a null one. The empty path returned at the end is a
// signal: readSettings answers it with the defaults, writeSettings by throwing.
fs::path settingsFileFor(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && *xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / "seaward" / "settings.ini";
    if (home && *home) return fs::path(home) / ".config" / "seaward" / "settings.ini";
    return {};
}

fs::path settingsFile() {
    return settingsFileFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

// read.settings is filled only in the last step, so each return before it hands back the defaults
// together with a problem.
SettingsRead parseSettings(const std::string& text, const std::string& fileName) {
    Parse p;
    const int line = ini_parse_string(text.c_str(), handler, &p);
    SettingsRead read;
    // A line that inih itself cannot parse never reaches handler and leaves no reason of its own;
    // the general wording is for that case.
    if (line != 0) {
        read.problem =
            fileName + " line " + std::to_string(line) + ": " +
            (p.why.empty() ? std::string("not a setting, a [section] or a comment") : p.why);
        return read;
    }
    if (p.widthSeen != p.heightSeen) {
        read.problem = fileName + ": width and height go together";
        return read;
    }
    if (p.xSeen != p.ySeen) {
        read.problem = fileName + ": x and y go together";
        return read;
    }
    if (const auto why = sharedKey(p.settings.keys)) {
        read.problem = fileName + ": " + *why;
        return read;
    }
    // One mark is enough here, since the check above made sure that x and y were both seen or both
    // left out.
    p.settings.window.placed = p.xSeen;
    // Has to come before the copy into read, because it changes the refused keys in p.settings.
    read.refused = refuseClashingGameKeys(p.settings);
    read.settings = p.settings;
    return read;
}

SettingsRead readSettings(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at a link itself, so a link that leads nowhere counts as present.
    // is_regular_file below follows it, and the player hears "not a file" instead of silently
    // getting the defaults.
    if (file.empty() || !fs::exists(fs::symlink_status(file, ec))) return {};
    SettingsRead read;
    if (!fs::is_regular_file(file, ec)) {
        read.problem = file.string() + ": not a file";
        return read;
    }
    std::string text;
    try {
        // A settings file is a few hundred bytes; more is not one.
        text = readFileBytes(file, 0, kMaxSettingsBytes + 1);
    } catch (const std::exception& e) {
        read.problem = file.string() + ": cannot be read (" + e.what() + ")";
        return read;
    }
    // One byte more than the limit was asked for: a size of 65536 passes, and 65537 shows that the
    // file is too long. A NUL would cut the text short without a word, as parseSettings passes it
    // to inih as a C string.
    if (text.size() > kMaxSettingsBytes || text.find('\0') != std::string::npos) {
        read.problem = file.string() + ": not a settings file";
        return read;
    }
    return parseSettings(text, file.string());
}

Settings withOverrides(const Settings& kept, const SettingsOverrides& run) {
    Settings s = kept;
    // A width and height of 0 mean "from the scale"; a kept size left in place would hide the
    // scale asked for. The position stays.
    if (run.scale) {
        s.scale = *run.scale;
        s.window.width = s.window.height = 0;
    }
    s.integerScale = run.integerScale.value_or(s.integerScale);
    s.fullscreen = run.fullscreen.value_or(s.fullscreen);
    s.screenEffects = run.screenEffects.value_or(s.screenEffects);
    s.volume = run.volume.value_or(s.volume);
    s.mute = run.mute.value_or(s.mute);
    s.arrowKeys = run.arrowKeys.value_or(s.arrowKeys);
    return s;
}

// Goes through an override holding just one value, so the choice of field is made in
// overrideSetting alone. No WindowSetting stands for the scale, so the window size in the target
// is never cleared this way.
void copySetting(WindowSetting which, const Settings& from, Settings& to) {
    SettingsOverrides one;
    overrideSetting(which, from, one);
    to = withOverrides(to, one);
}

// Touches one field and leaves the others, so several calls on the same overrides add up.
void overrideSetting(WindowSetting which, const Settings& from, SettingsOverrides& to) {
    switch (which) {
        case WindowSetting::Mute:
            to.mute = from.mute;
            return;
        case WindowSetting::Volume:
            to.volume = from.volume;
            return;
        case WindowSetting::ScreenEffects:
            to.screenEffects = from.screenEffects;
            return;
        case WindowSetting::IntegerScale:
            to.integerScale = from.integerScale;
            return;
        case WindowSetting::Fullscreen:
            to.fullscreen = from.fullscreen;
            return;
    }
}

// What this writes must be readable by parseSettings: a new setting needs its line here and its
// entry in the section's function, under the same name.
std::string formatSettings(const Settings& s) {
    std::ostringstream out;
    out << "# Seaward's settings. The game writes them when a window key changes one;\n"
           "# the command line changes them for one run only.\n"
           "[window]\n"
        << "scale = " << s.scale << "\n"
        << "integer-scale = " << yesNo(s.integerScale) << "\n"
        << "fullscreen = " << yesNo(s.fullscreen) << "\n"
        << "screen-effects = " << yesNo(s.screenEffects) << "\n";
    // Both or neither: a single one would fail the pair check at the next reading, and a 0 would
    // fall outside the range from 1 to 16384.
    if (s.window.width > 0 && s.window.height > 0)
        out << "width = " << s.window.width << "\nheight = " << s.window.height << "\n";
    // Decided by placed and not by the numbers, because 0, 0 is a real position and negative ones
    // are allowed.
    if (s.window.placed) out << "x = " << s.window.x << "\ny = " << s.window.y << "\n";
    out << "\n[sound]\n"
        << "volume = " << s.volume << "\n"
        << "mute = " << yesNo(s.mute) << "\n"
        << "\n[keys]\n"
        << "arrow-keys = " << yesNo(s.arrowKeys) << "\n";
    for (const auto& [field, member] : kKeyFields) out << field << " = " << s.keys.*member << "\n";
    for (const GameKeyAction& a : kGameKeyActions)
        out << a.name << " = " << s.gameKeys.*a.key << "\n";
    return out.str();
}

namespace {
bool asRoot() {
#ifdef __EMSCRIPTEN__
    return false;  // the page's one user
#else
    return ::geteuid() == 0;
#endif
}
}  // namespace

std::optional<std::string> whyRootKeepsNoSettings(const fs::path& file) {
    if (!asRoot() || file.empty()) return std::nullopt;
    // The folders that are there already: root makes the rest in the last of them.
    fs::path there = file.parent_path();
    std::error_code ec;
    // With only /home/p present, /home/p/.config/seaward is climbed to /home/p. The walk ends at
    // the root at the latest, where no relative part is left.
    while (there.has_relative_path() && !fs::exists(fs::symlink_status(there, ec)))
        there = there.parent_path();
    // reachFolder refuses by throwing; its message becomes the end of the text returned.
    try {
        reachFolder(there);
    } catch (const std::runtime_error& e) {
        return "the settings are not kept in " + file.string() +
               ", played with the defaults: " + e.what();
    }
    return std::nullopt;
}

void writeSettings(const fs::path& file, const Settings& settings) {
    if (file.empty()) throw std::runtime_error("no folder for the settings (HOME is not set)");
    // Asked before any step that makes a folder or writes, so a refusal for root ends here.
    if (const auto why = whyRootKeepsNoSettings(file)) throw std::runtime_error(*why);
    // Root makes what is missing through the folders it reached, never giving them away.
    if (asRoot())
        reachFolder(file.parent_path(), true);
    else
        makeFolders(file.parent_path());
    // The file is written whole from the settings, so comments a player added to it do not
    // survive.
    writeFileAtomically(file, formatSettings(settings));
}

}  // namespace seaward
