#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "frontend/common/settings.h"

namespace seaward {

// The command line of the game executable.
struct Options {
    std::filesystem::path dataDir;
    bool dataDirGiven = false;
    std::optional<std::filesystem::path> mainProgram;

    // Headless runs.
    bool headless = false;
    std::optional<std::filesystem::path> keys;
    std::optional<std::uint64_t> maxReads;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> state;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> tones;
    bool autopilot = false;
    // Typed before the autopilot's own key: the first key of a reading is the one that counts.
    std::optional<std::filesystem::path> noiseKeys;
    int campaigns = 1;

    // Plays a replay headless and sets what it reached against what its header claims.
    std::optional<std::filesystem::path> verify;

    // Practice: the ships never run out, nothing of the game's is written.
    bool practice = false;
    int practiceSection = 0;  // 1 to 13; 0: the game's own first section
    bool practiceCavern = false;

    // The window.
    double speed = 1.0;
    // The window's settings this run asks for, over the kept ones.
    SettingsOverrides settings;
    bool startCard = true;
    std::optional<std::filesystem::path> record;
    // Plays a recorded game in the window, writing nothing of the game's.
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> screenshotDir;
};

}  // namespace seaward
