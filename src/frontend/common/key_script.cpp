/*
 * Reads key scripts into events and writes events back as script lines. loadKeyScript streams a
 * file into the packed form KeyScript holds, while parseKeyScript turns text in memory into full
 * events. Both sort by reading number, because ScriptCursor::next only walks forward.
 * applyScriptEvent is the last step, where an event reaches the machine's keyboard or joystick.
 */
#include "frontend/common/key_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "services/file_bytes.h"
#include "services/machine.h"

namespace seaward {
namespace {

// Runs of spaces and tabs separate words and never give an empty one. The views point into the
// line's text and must not outlive it.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <typename T>
bool number(std::string_view word, T& value) {
    // The whole word has to be used up: "12x" fails, and so does a number too large for T.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size();
}

[[noreturn]] void reject(std::size_t lineNumber, const std::string& why) {
    throw std::invalid_argument("key script line " + std::to_string(lineNumber) + ": " + why);
}

// The event of one line, or none for a blank line or a comment.
std::optional<ScriptEvent> parseLine(std::string_view line, std::size_t lineNumber) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a "#" in the very first column makes a comment; after a blank it is taken for a bad
    // reading number.
    if (line.empty() || line.front() == '#') return std::nullopt;
    const auto w = words(line);
    if (w.empty()) return std::nullopt;
    ScriptEvent e;
    if (!number(w[0], e.reading) || e.reading == 0)
        reject(lineNumber, "expected a reading number from 1");
    // Any single character stands for itself, so "5 7" types a 7 at reading 5. A space has to be
    // spelled out because blanks separate the words.
    if (w.size() == 2 && (w[1].size() == 1 || w[1] == "space" || w[1] == "backspace")) {
        e.kind = ScriptEvent::Kind::Key;
        e.key = w[1] == "space" ? " " : w[1] == "backspace" ? kBackspace : std::string(w[1]);
    } else if (w.size() == 4 && w[1] == "stick") {
        e.kind = ScriptEvent::Kind::Stick;
        // KeyScript::add stores each coordinate in one byte, so a larger value must not get past
        // here.
        if (!number(w[2], e.x) || !number(w[3], e.y) || e.x < 0 || e.y < 0 || e.x > 255 ||
            e.y > 255)
            reject(lineNumber, "stick readings must be 0 to 255");
    } else if (w.size() == 3 && w[1] == "button" && (w[2] == "A" || w[2] == "B")) {
        e.kind = ScriptEvent::Kind::Button;
        e.button = w[2] == "A" ? 0 : 4;
    } else if (w.size() == 2 && w[1] == "end") {
        e.kind = ScriptEvent::Kind::End;
    } else {
        reject(lineNumber,
               "expected 'N KEY', 'N space', 'N backspace', 'N stick X Y', "
               "'N button A|B' or 'N end'");
    }
    return e;
}

bool byReading(const ScriptEvent& a, const ScriptEvent& b) {
    return a.reading < b.reading;
}

}  // namespace

KeyScript::KeyScript(const std::vector<ScriptEvent>& events) {
    events_.reserve(events.size());
    for (const ScriptEvent& e : events) add(e);
    sortByReading();
}

// Packs an event into its reading, its kind and two bytes. Only the first byte of a key and the
// low eight bits of a number survive. It appends without ordering, so sortByReading has to follow
// the last add.
void KeyScript::add(const ScriptEvent& e) {
    Packed p{e.reading, e.kind, 0, 0};
    switch (e.kind) {
        case ScriptEvent::Kind::Key:
            p.a = e.key.empty() ? 0 : static_cast<std::uint8_t>(e.key[0]);
            break;
        case ScriptEvent::Kind::Stick:
            p.a = static_cast<std::uint8_t>(e.x);
            p.b = static_cast<std::uint8_t>(e.y);
            break;
        case ScriptEvent::Kind::Button:
            p.a = static_cast<std::uint8_t>(e.button);
            break;
        case ScriptEvent::Kind::End:
            break;
    }
    events_.push_back(p);
}

// The sort is stable because events of one reading must stay in the order they were written: "4 h"
// before "4 i" types "hi".
void KeyScript::sortByReading() {
    const auto earlier = [](const Packed& a, const Packed& b) { return a.reading < b.reading; };
    // A recorded script is in order already; sorting it would only cost a second copy.
    if (!std::is_sorted(events_.begin(), events_.end(), earlier))
        std::stable_sort(events_.begin(), events_.end(), earlier);
}

ScriptEvent KeyScript::operator[](std::size_t i) const {
    // Throws std::out_of_range for an index past the end.
    const Packed& p = events_.at(i);
    ScriptEvent e;
    e.reading = p.reading;
    e.kind = p.kind;
    switch (p.kind) {
        case ScriptEvent::Kind::Key:
            e.key = std::string(1, static_cast<char>(p.a));
            break;
        case ScriptEvent::Kind::Stick:
            e.x = p.a;
            e.y = p.b;
            break;
        case ScriptEvent::Kind::Button:
            e.button = p.a;
            break;
        case ScriptEvent::Kind::End:
            break;
    }
    return e;
}

// Gives one event at a time, so the caller repeats the call until it gets nothing. With readings
// 3, 3 and 7, asking for 3 gives two events and then none; asking for 8 next passes over the 7
// without playing it. Reading numbers must not go down, since the position never moves back.
std::optional<ScriptEvent> ScriptCursor::next(std::uint64_t readNumber) {
    while (next_ < script_.size() && script_[next_].reading < readNumber) ++next_;
    if (next_ < script_.size() && script_[next_].reading == readNumber) return script_[next_++];
    return std::nullopt;
}

std::uint64_t readingsAllowed(const KeyScript& script) {
    // The empty script is settled here, before a last reading is asked for.
    return script.empty() ? 0 : readingsAfterScript(script);
}

std::uint64_t readingsAfterScript(const KeyScript& script) {
    // A last reading near the top of the range holds there rather than wrapping to a few.
    const std::uint64_t last = script.lastReading();
    // Compared by subtraction, since the sum itself could already have wrapped.
    return last > UINT64_MAX - kReadsAfterScript ? UINT64_MAX : last + kReadsAfterScript;
}

std::vector<ScriptEvent> parseKeyScript(std::string_view text) {
    std::vector<ScriptEvent> events;
    std::size_t lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Blank lines and comments are counted too, so an error names the line an editor shows.
        if (auto e = parseLine(text.substr(pos, end - pos), ++lineNumber))
            events.push_back(std::move(*e));
        // For a last line without a newline this goes one past the size, which ends the loop.
        pos = end + 1;
    }
    std::stable_sort(events.begin(), events.end(), byReading);
    return events;
}

KeyScript loadKeyScript(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    const auto unreadable = [&] {
        return std::invalid_argument(fileMessage(file, "cannot be read as a key script"));
    };
    const auto tooLong = [&] {
        // A limit that is a whole number of 1048576-byte units is shown in MB: 2097152 gives "2
        // MB", 1500000 gives "1500000 bytes".
        const std::string limit = maxBytes % (1u << 20) == 0
                                      ? std::to_string(maxBytes >> 20) + " MB"
                                      : std::to_string(maxBytes) + " bytes";
        return std::invalid_argument(
            fileMessage(file, "is larger than a key script may be (" + limit + ")"));
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) throw unreadable();
    // Known before a byte is read for a plain file; counted as it comes for a pipe.
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > maxBytes)
        throw tooLong();
    KeyScript script;
    std::uintmax_t bytes = 0;
    std::size_t lineNumber = 0;
    std::string line;  // the line the last chunk ended inside
    // Takes one complete line, numbers it, and puts the file's name in front of a parse error.
    const auto take = [&](std::string_view text) {
        try {
            if (auto e = parseLine(text, ++lineNumber)) script.add(*e);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(fileMessage(file, e.what()));
        }
    };
    std::string chunk(std::size_t{1} << 16, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually falls short and fails the stream, but its bytes still count and
        // are handled before the loop tests the stream again.
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes += got;
        if (bytes > maxBytes) throw tooLong();
        std::string_view rest(chunk.data(), got);
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            // A line that lies wholly inside the chunk is parsed in place. One cut by the chunk's
            // end is joined first: "12 sp" left over and "ace" from the next chunk make "12
            // space".
            if (line.empty()) {
                take(rest.substr(0, end));
            } else {
                line += rest.substr(0, end);
                take(line);
                line.clear();
            }
            rest.remove_prefix(end + 1);
        }
        line += rest;
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error.
    if (in.bad()) throw unreadable();
    // The last line may lack its newline.
    if (!line.empty()) take(line);
    script.sortByReading();
    return script;
}

std::string formatScriptEvent(const ScriptEvent& e) {
    const std::string n = std::to_string(e.reading);
    switch (e.kind) {
        case ScriptEvent::Kind::Key:
            // Space and backspace are written as the words parseLine knows; a bare blank would
            // vanish between the words.
            return n + " " +
                   (e.key == " "          ? std::string("space")
                    : e.key == kBackspace ? std::string("backspace")
                                          : e.key);
        case ScriptEvent::Kind::Stick:
            return n + " stick " + std::to_string(e.x) + " " + std::to_string(e.y);
        case ScriptEvent::Kind::Button:
            return n + " button " + (e.button == 0 ? "A" : "B");
        case ScriptEvent::Kind::End:
            return n + " end";
    }
    return n;
}

std::string scriptEndLine(std::uint64_t readings) {
    // No line for zero readings, since parseLine refuses reading 0.
    return readings == 0 ? std::string() : std::to_string(readings) + " end\n";
}

void applyScriptEvent(Machine& machine, const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::Kind::Key:
            machine.keyboard().type(event.key);
            break;
        case ScriptEvent::Kind::Stick:
            machine.joystick().setAxes(event.x, event.y);
            break;
        case ScriptEvent::Kind::Button:
            machine.joystick().press(event.button);
            break;
        case ScriptEvent::Kind::End:
            // An end event changes nothing in the machine.
            break;
    }
}

}  // namespace seaward
