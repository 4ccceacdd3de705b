#include "frontend/common/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/temp_files.h"

namespace seaward {
namespace {

ParsedCommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "seaward");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto parsed = parseCommandLine(static_cast<int>(args.size()), args.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(CommandLine, BadValuesEndWithStatusTwo) {
    const std::vector<std::vector<const char*>> bad = {
        {"--volume", "101"},   {"--speed", "0"},   {"--scale", "x"},
        {"--max-reads", "-3"}, {"--no-such-flag"}, {"--keys", "/nonexistent/keys.txt"},
        {"--trace", "t.txt"},  // a trace is for headless runs
    };
    for (const auto& args : bad) {
        const auto parsed = parse(args);
        ASSERT_TRUE(parsed.exitStatus) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(*parsed.exitStatus, 2) << args[0];
    }
}

// Whatever a run would ignore, or fail on only once a game has been played, ends it at once.
TEST(CommandLine, WhatARunWouldIgnoreOrFailOnLaterIsRefused) {
    const test::TempFolder scratch("seaward-cl");
    const std::filesystem::path dir = scratch.path();
    std::filesystem::create_directories(dir / "folder");
    const std::string keys = (dir / "keys.txt").string();
    std::ofstream(keys) << "5 Q\n";
    const std::string readOnly = (dir / "read-only.json").string();
    std::ofstream(readOnly) << "{}";
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string missingFolder = (dir / "missing" / "s.json").string();
    const std::string folder = (dir / "folder").string();
    const std::vector<std::vector<const char*>> bad = {
        {"--speed", "nan"},
        {"--speed", "inf"},
        {"--speed", "-infinity"},
        {"--speed", "NAN"},
        {"--volume", "nan"},
        {"--scale", "inf"},
        {"--max-reads", "nan"},
        {"--max-reads", "inf"},
        {"--headless", "--autopilot", "--campaigns", "nan"},
        {"--headless", "--campaigns", "3"},
        {"--headless", "--autopilot", "--keys", keys.c_str()},
        {"--headless", "--state", missingFolder.c_str()},
        {"--headless", "--state", folder.c_str()},
        {"--headless", "--state", readOnly.c_str()},
        {"--headless", "--screenshot", folder.c_str()},
        {"--record", missingFolder.c_str()},
        {"--headless", "--trace", folder.c_str()},
    };
    for (const auto& args : bad) {
        std::string line;
        for (const char* a : args) line += std::string(a) + " ";
        const auto parsed = parse(args);
        ASSERT_TRUE(parsed.exitStatus) << line;
        EXPECT_EQ(*parsed.exitStatus, 2) << line;
    }
    const std::string newState = (dir / "new.json").string();
    const std::string screenshot = (dir / "folder" / "end.png").string();
    const std::vector<std::vector<const char*>> good = {
        {"--speed", "0.5"},
        {"--headless", "--autopilot", "--campaigns", "3"},
        {"--headless", "--keys", keys.c_str(), "--state", newState.c_str()},
        {"--headless", "--screenshot", screenshot.c_str()},
    };
    for (const auto& args : good) EXPECT_FALSE(parse(args).exitStatus) << args[0] << args[1];
}

TEST(CommandLine, HelpAndVersionEndWithStatusZero) {
    EXPECT_EQ(parse({"--help"}).exitStatus, 0);
    EXPECT_EQ(parse({"--version"}).exitStatus, 0);
}

TEST(CommandLine, HeadlessOptionsArrive) {
    const auto parsed =
        parse({"--headless", "--data-dir", "d", "--max-reads", "7", "--state", "s.json",
               "--main-program", "/bin/true", "--trace", "t.txt", "--record", "r.keys"});
    ASSERT_FALSE(parsed.exitStatus);
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.dataDir, "d");
    EXPECT_EQ(parsed.options.maxReads, 7u);
    EXPECT_EQ(parsed.options.state, std::filesystem::path("s.json"));
    EXPECT_EQ(parsed.options.mainProgram, std::filesystem::path("/bin/true"));
    EXPECT_EQ(parsed.options.trace, std::filesystem::path("t.txt"));
    EXPECT_EQ(parsed.options.record, std::filesystem::path("r.keys"));
}

TEST(CommandLine, TheWindowStartsWithTheCardAndSteersWithTheArrowsUnlessTold) {
    struct Case {
        std::vector<const char*> args;
        bool arrowKeys, startCard;
    };
    const Case cases[] = {
        {{}, true, true},
        {{"--no-arrow-keys"}, false, true},
        {{"--arrow-keys"}, true, true},
        {{"--no-start-card"}, true, false},
        {{"--no-start-card", "--no-arrow-keys"}, false, false},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.args);
        ASSERT_FALSE(parsed.exitStatus);
        EXPECT_EQ(parsed.options.arrowKeys, c.arrowKeys) << c.args.size();
        EXPECT_EQ(parsed.options.startCard, c.startCard) << c.args.size();
    }
}

// Noise keys go on top of the autopilot's keys; without it they would only be a key script.
TEST(CommandLine, NoiseKeysNeedTheAutopilot) {
    // Any file that exists will do; __FILE__ may be relative to another folder.
    const char* script = SEAWARD_SOURCE_DIR "/tests/command_line_test.cpp";
    const auto alone = parse({"--headless", "--noise-keys", script});
    ASSERT_TRUE(alone.exitStatus);
    EXPECT_EQ(*alone.exitStatus, 2);
    const auto withAutopilot = parse({"--headless", "--autopilot", "--noise-keys", script});
    ASSERT_FALSE(withAutopilot.exitStatus);
    EXPECT_EQ(withAutopilot.options.noiseKeys, std::filesystem::path(script));
    EXPECT_FALSE(withAutopilot.options.keys);
}

}  // namespace
}  // namespace seaward
