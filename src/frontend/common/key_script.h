#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seaward {

class Machine;

// Backspace types this; the game passes over it, a practice rewinds on it.
inline constexpr const char* kBackspace = "\b";

// One line of a key script: something the player does just before the N-th keyboard reading.
struct ScriptEvent {
    // End: where a recorded game ended, so that a run of it may go as far whatever was pressed.
    enum class Kind : std::uint8_t { Key, Stick, Button, End };
    std::uint64_t reading = 0;
    Kind kind = Kind::Key;
    std::string key;   // Kind::Key: the character typed
    int x = 0, y = 0;  // Kind::Stick: readings from then on
    int button = 0;    // Kind::Button: 0 for A, 4 for B
};

// A script's events in reading order (a reading's own in script order), packed: a long
// script costs memory by its events, never by its text.
class KeyScript {
  public:
    KeyScript() = default;
    // Sorts them by reading, keeping the order within a reading.
    KeyScript(const std::vector<ScriptEvent>& events);  // NOLINT: a vector is a script

    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    ScriptEvent operator[](std::size_t i) const;
    // The reading of the last event, 0 for an empty script.
    std::uint64_t lastReading() const { return events_.empty() ? 0 : events_.back().reading; }

  private:
    friend KeyScript loadKeyScript(const std::filesystem::path& file, std::uintmax_t maxBytes);
    struct Packed {
        std::uint64_t reading;
        ScriptEvent::Kind kind;
        std::uint8_t a, b;  // the key; the stick's x and y; the button
    };
    void add(const ScriptEvent& event);
    void sortByReading();

    std::vector<Packed> events_;
};

// Plays a script into a host's readings: each event just before its reading, once.
class ScriptCursor {
  public:
    explicit ScriptCursor(KeyScript script = {}) : script_(std::move(script)) {}
    // The next event of this reading, until there is none. Events of readings that never
    // came (the keyboard was held off meanwhile) are passed over.
    std::optional<ScriptEvent> next(std::uint64_t readNumber);
    const KeyScript& script() const { return script_; }

  private:
    KeyScript script_;
    std::size_t next_ = 0;
};

// A scripted run without an explicit limit ends this many readings after its last event,
// so a script that never quits cannot run forever.
inline constexpr std::uint64_t kReadsAfterScript = 10000;
// The readings such a run may take: 0 (no limit of the script's) for an empty script.
std::uint64_t readingsAllowed(const KeyScript& script);
// The same for a script named to be played, which plays even with no event in it.
std::uint64_t readingsAfterScript(const KeyScript& script);
// The largest key script read: a recorded game of many hours is a few megabytes.
inline constexpr std::uintmax_t kMaxKeyScriptBytes = 64u << 20;

// Parses "N KEY", "N space", "N backspace", "N stick X Y", "N button A|B", "N end" and "#"
// comments, in
// reading order. A malformed line throws std::invalid_argument naming its line number.
std::vector<ScriptEvent> parseKeyScript(std::string_view text);
// The same from a file, read a line at a time. A file that cannot be read, is longer than
// maxBytes or holds a malformed line throws std::invalid_argument naming the file.
KeyScript loadKeyScript(const std::filesystem::path& file,
                        std::uintmax_t maxBytes = kMaxKeyScriptBytes);

// The line a recording ends with, "N end": the reading its run ended at, so that the run of
// it goes as far even when nothing was pressed. None when the run ended before reading 1.
std::string scriptEndLine(std::uint64_t readings);

// The line that types or does the event, in the same format.
std::string formatScriptEvent(const ScriptEvent& event);

// Does the event to the machine: types the key, moves the stick or presses the button.
void applyScriptEvent(Machine& machine, const ScriptEvent& event);

}  // namespace seaward
