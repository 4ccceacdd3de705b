#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace seaward {

class Machine;

// One line of a key script: something the player does just before the N-th keyboard reading.
struct ScriptEvent {
    enum class Kind { Key, Stick, Button };
    std::uint64_t reading = 0;
    Kind kind = Kind::Key;
    std::string key;   // Kind::Key: the character typed
    int x = 0, y = 0;  // Kind::Stick: readings from then on
    int button = 0;    // Kind::Button: 0 for A, 4 for B
};

// Parses "N KEY", "N space", "N stick X Y", "N button A|B" and "#" comments.
// A malformed line throws std::invalid_argument naming its line number.
std::vector<ScriptEvent> parseKeyScript(std::string_view text);
std::vector<ScriptEvent> loadKeyScript(const std::filesystem::path& file);

// The line that types or does the event, in the same format.
std::string formatScriptEvent(const ScriptEvent& event);

// Does the event to the machine: types the key, moves the stick or presses the button.
void applyScriptEvent(Machine& machine, const ScriptEvent& event);

}  // namespace seaward
