#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/settings.h"

namespace seaward {

// The settings file as a program with a window keeps it: read once at the start; a change
// made with a window key, and the window's place at the end, written at once into the file
// as it is then (another program may have written it meanwhile). A damaged file is left as
// it is: the program plays with the defaults and writes nothing.
class KeptSettings {
  public:
    // program: who says so on the terminal when the file cannot be written.
    explicit KeptSettings(std::string program, std::filesystem::path file = settingsFile());

    // As read at the start.
    const Settings& kept() const { return kept_; }
    // What was wrong with the file, when it was damaged.
    const std::optional<std::string>& problem() const { return problem_; }
    // The game keys it bound that clash, each kept on its default.
    const std::vector<RefusedKey>& refused() const { return refused_; }
    const std::filesystem::path& file() const { return file_; }

    // Whether the change reached the file (or the file had it already).
    bool change(WindowSetting setting, const Settings& now);
    bool place(const WindowPlacement& place);
    // The settings changed with a window key, asked for over the kept ones: a game played
    // again starts as this one ended.
    void carryInto(SettingsOverrides& run, const Settings& now) const;

  private:
    template <typename Change>
    bool write(const Change& change);

    std::string program_;
    std::filesystem::path file_;
    Settings kept_;
    std::optional<std::string> problem_;
    std::vector<RefusedKey> refused_;
    std::array<bool, 5> changed_{};
};

}  // namespace seaward
