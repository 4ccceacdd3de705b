#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace seaward {

// The window's keys a player may move, by the names SDL gives keys ("F1", "Escape", "P").
// Escape and Pause always pause as well; none of them may be a key the game reads.
struct WindowKeyBindings {
    std::string help = "F1";
    std::string mute = "F2";
    std::string volumeDown = "F3";
    std::string volumeUp = "F4";
    std::string effects = "F5";
    std::string integerScale = "F6";
    std::string fullscreen = "F11";
    std::string screenshot = "F12";
    std::string pause = "P";
    bool operator==(const WindowKeyBindings&) const = default;
};

// The physical keys that type the game's seven characters, by the names SDL gives keys. A
// key bound elsewhere types its action's character in its place; left at its default, the
// key types what it always typed (S and Q as capitals, with Shift or Caps Lock).
struct GameKeyBindings {
    std::string left = "4";
    std::string right = "6";
    std::string up = "8";
    std::string down = "2";
    std::string stop = "S";
    std::string fire = "Space";
    std::string giveUp = "Q";
    bool operator==(const GameKeyBindings&) const = default;
};
// Each action with its settings name, its field and the character the game reads for it.
struct GameKeyAction {
    const char* name;
    std::string GameKeyBindings::*key;
    char typed;
};
inline constexpr GameKeyAction kGameKeyActions[] = {
    {"left", &GameKeyBindings::left, '4'},      {"right", &GameKeyBindings::right, '6'},
    {"up", &GameKeyBindings::up, '8'},          {"down", &GameKeyBindings::down, '2'},
    {"stop", &GameKeyBindings::stop, 'S'},      {"fire", &GameKeyBindings::fire, ' '},
    {"give-up", &GameKeyBindings::giveUp, 'Q'},
};

// Where the window was last: its size, and its position when the desktop told it.
struct WindowPlacement {
    int width = 0, height = 0;  // 0: from the scale
    bool placed = false;
    int x = 0, y = 0;
    bool operator==(const WindowPlacement&) const = default;
};

// What a player keeps between starts: the window, the sound and the keys. Every program
// with a window plays with these, the kept ones with what its run asks for over them.
struct Settings {
    int scale = 0;  // 0: fit the desktop
    bool integerScale = false;
    bool fullscreen = false;
    bool screenEffects = false;
    int volume = 60;  // 0-100
    bool mute = false;
    bool arrowKeys = true;
    WindowPlacement window;
    WindowKeyBindings keys;
    GameKeyBindings gameKeys;
    bool operator==(const Settings&) const = default;
};

// The settings a player changes with a window key while playing.
enum class WindowSetting { Mute, Volume, ScreenEffects, IntegerScale, Fullscreen };
// That one setting of from, into to.
void copySetting(WindowSetting which, const Settings& from, Settings& to);

// What one run asks for over the kept settings (the command line, or a game played again
// carrying what the last one changed); what it leaves unset stays as kept.
struct SettingsOverrides {
    std::optional<int> scale;
    std::optional<bool> integerScale, fullscreen, screenEffects;
    std::optional<int> volume;
    std::optional<bool> mute, arrowKeys;
    bool operator==(const SettingsOverrides&) const = default;
};
// The settings a run plays with. A scale asked for decides the size, not the size kept.
Settings withOverrides(const Settings& kept, const SettingsOverrides& run);
// That one setting of from, asked for over whatever is kept.
void overrideSetting(WindowSetting which, const Settings& from, SettingsOverrides& to);

// $XDG_CONFIG_HOME/seaward/settings.ini, else $HOME/.config/seaward/settings.ini; empty
// when neither is set (a relative $XDG_CONFIG_HOME counts as unset).
std::filesystem::path settingsFileFor(const char* xdgConfigHome, const char* home);
// The same from this process's environment.
std::filesystem::path settingsFile();
// Why root keeps no settings in that file: a folder on the way to it is another user's
// (HOME or XDG_CONFIG_HOME a player's), where root reads and writes nothing, as it plays
// in no folder of another user's.
std::optional<std::string> whyRootKeepsNoSettings(const std::filesystem::path& file);

// A file that is missing gives the defaults quietly; a damaged one gives the defaults and
// says where: "FILE line N: why".
// A game key refused for a clash: it keeps its default.
struct RefusedKey {
    std::string action;   // "fire"
    std::string message;  // "fire = F1 is the window's help key; fire stays on Space"
    bool operator==(const RefusedKey&) const = default;
};
struct SettingsRead {
    Settings settings;
    std::optional<std::string> problem;
    std::vector<RefusedKey> refused;
};
SettingsRead readSettings(const std::filesystem::path& file);
SettingsRead parseSettings(const std::string& text, const std::string& fileName);

std::string formatSettings(const Settings& settings);
// Writes beside and renames, making the folder when missing. Throws std::runtime_error
// naming the file.
void writeSettings(const std::filesystem::path& file, const Settings& settings);

}  // namespace seaward
