/*
 * Reads the settings once for the program's own use, and again before each write, so that only the
 * one change is laid over what the file holds by then. An empty path or a file damaged at the
 * start turns writing off for the object's whole life.
 */
#include "frontend/common/kept_settings.h"

#include <iostream>
#include <stdexcept>
#include <utility>

namespace seaward {

KeptSettings::KeptSettings(std::string program, std::filesystem::path file)
    : program_(std::move(program)), file_(std::move(file)) {
    if (const auto why = whyRootKeepsNoSettings(file_)) {
        std::cerr << program_ << ": " << *why << "\n";
        file_.clear();  // nothing read, nothing written
        return;
    }
    SettingsRead read = readSettings(file_);
    kept_ = read.settings;
    problem_ = std::move(read.problem);
    refused_ = std::move(read.refused);
}

template <typename Change>
bool KeptSettings::write(const Change& change) {
    if (problem_ || file_.empty()) return false;
    const SettingsRead now = readSettings(file_);
    // Damaged since: left as it is.
    if (now.problem) return false;
    Settings settings = now.settings;
    change(settings);
    // Nothing to change counts as success and leaves the file unwritten.
    if (settings == now.settings) return true;
    try {
        writeSettings(file_, settings);
        return true;
    } catch (const std::exception& e) {
        std::cerr << program_ << ": " << e.what() << "\n";
        return false;
    }
}

bool KeptSettings::change(WindowSetting setting, const Settings& now) {
    // Marked before the write and whatever its result, so carryInto passes the change to the next
    // game even when the file could not take it. The setting's value is the index, so it must stay
    // below the array's size.
    changed_[static_cast<std::size_t>(setting)] = true;
    return write([&](Settings& s) { copySetting(setting, now, s); });
}

bool KeptSettings::place(const WindowPlacement& place) {
    if (place.width <= 0 || place.height <= 0) return false;
    return write([&](Settings& s) { s.window = place; });
}

void KeptSettings::carryInto(SettingsOverrides& run, const Settings& now) const {
    for (std::size_t i = 0; i < changed_.size(); ++i)
        if (changed_[i]) overrideSetting(static_cast<WindowSetting>(i), now, run);
}

}  // namespace seaward
