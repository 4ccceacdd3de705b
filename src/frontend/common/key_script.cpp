#include "frontend/common/key_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "services/machine.h"

namespace seaward {
namespace {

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
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size();
}

[[noreturn]] void reject(std::size_t lineNumber, const std::string& why) {
    throw std::invalid_argument("key script line " + std::to_string(lineNumber) + ": " + why);
}

}  // namespace

std::vector<ScriptEvent> parseKeyScript(std::string_view text) {
    std::vector<ScriptEvent> events;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        const auto w = words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        ScriptEvent e;
        if (!number(w[0], e.reading) || e.reading == 0)
            reject(lineNumber, "expected a reading number from 1");
        if (w.size() == 2 && (w[1].size() == 1 || w[1] == "space")) {
            e.kind = ScriptEvent::Kind::Key;
            e.key = w[1] == "space" ? " " : std::string(w[1]);
        } else if (w.size() == 4 && w[1] == "stick") {
            e.kind = ScriptEvent::Kind::Stick;
            if (!number(w[2], e.x) || !number(w[3], e.y) || e.x < 0 || e.y < 0 || e.x > 255 ||
                e.y > 255)
                reject(lineNumber, "stick readings must be 0 to 255");
        } else if (w.size() == 3 && w[1] == "button" && (w[2] == "A" || w[2] == "B")) {
            e.kind = ScriptEvent::Kind::Button;
            e.button = w[2] == "A" ? 0 : 4;
        } else {
            reject(lineNumber, "expected 'N KEY', 'N space', 'N stick X Y' or 'N button A|B'");
        }
        events.push_back(std::move(e));
        if (end == text.size()) break;
    }
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.reading < b.reading;
    });
    return events;
}

std::vector<ScriptEvent> loadKeyScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read key script " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return parseKeyScript(ss.str());
}

std::string formatScriptEvent(const ScriptEvent& e) {
    const std::string n = std::to_string(e.reading);
    switch (e.kind) {
        case ScriptEvent::Kind::Key:
            return n + " " + (e.key == " " ? std::string("space") : e.key);
        case ScriptEvent::Kind::Stick:
            return n + " stick " + std::to_string(e.x) + " " + std::to_string(e.y);
        case ScriptEvent::Kind::Button:
            return n + " button " + (e.button == 0 ? "A" : "B");
    }
    return n;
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
    }
}

}  // namespace seaward
