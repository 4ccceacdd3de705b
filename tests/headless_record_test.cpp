// Headless runs write their trace and record what reached the keyboard and the stick, so
// that the recording replays the same game.
#include <gtest/gtest.h>

#include <fstream>

#include "frontend/common/trace.h"
#include "frontend/headless/headless_run.h"
#include "support/fixture_assets.h"
#include "support/golden_data.h"

namespace seaward {
namespace {

// The second state sets just the flags that the first leaves clear, so the last nine columns read
// 111001010 and then 000110101, and each is seen both as 0 and as 1.
TEST(Trace, WritesEachValueAsPrintNumberDoesWithoutItsBlanks) {
    GameState s;
    s.section = 7;
    s.shipX = 160.5f;
    s.shipY = -2.25f;
    s.shipsLeft = -1;
    s.score = 12300;
    s.killCount = 39;
    s.shipSpeed = 2;
    s.facingLeft = 1;
    s.inCave = 1;
    s.torpedoActive = 1;
    s.flyerActive = 1;
    s.caveTargetHit = 1;
    EXPECT_EQ(traceLine(s, 2690), "2690 7 160.5 -2.25 -1 12300 39 2 1 1 1 0 0 1 0 1 0");
    s = GameState{};
    s.bombActive = 1;
    s.enemyShotActive = 1;
    s.eruptionActive = 1;
    s.shipLost = 1;
    EXPECT_EQ(traceLine(s, 1), "1 0 0 0 0 0 0 0 0 0 0 1 1 0 1 0 1");
}

TEST(HeadlessRun, AnAutopilotOrAScriptRunEndsAfterAsManyReadingsAsItCanNeed) {
    const KeyScript script(parseKeyScript("40 Q\n"));
    const struct Case {
        bool autopilot;
        int campaigns;
        std::optional<std::uint64_t> maxReads;
        const KeyScript* keys;
        std::uint64_t readings;
    } cases[] = {
        {true, 1, std::nullopt, nullptr, 400000},
        {true, 1000, std::nullopt, nullptr, 400000000},
        {true, 7, 12, nullptr, 12},
        {false, 1, std::nullopt, &script, 10040},
        {false, 1, 0, &script, 0},
        {false, 1, std::nullopt, nullptr, 0},
    };
    for (const Case& c : cases) {
        Options options;
        options.autopilot = c.autopilot;
        options.campaigns = c.campaigns;
        options.maxReads = c.maxReads;
        EXPECT_EQ(headlessReadings(options, c.keys ? *c.keys : KeyScript{}), c.readings)
            << c.autopilot << " " << c.campaigns;
    }
    // Without --keys the run ends at once; with a script of nothing pressed, it plays.
    Options named;
    named.keys = "untouched.keys";
    EXPECT_EQ(headlessReadings(named, KeyScript{}), 10000u);
}

// What two runs are compared by: the course of the game, its end, the recorded input and the last
// picture.
struct Replay {
    std::string trace, state, record;
    Page page;
};

// Takes the options by value, so the paths filled in here do not reach the caller's copy. The tag
// keeps the files of several runs in one folder apart, and the replay finds its keys by that name.
Replay playHeadless(Options options, const fixture::FixtureDir& dir, const std::string& tag) {
    options.headless = true;
    options.dataDir = dir.path();
    options.mainProgram = dir.mainProgram();
    options.trace = dir.file(tag + ".trace");
    options.record = dir.file(tag + ".keys");
    RunReport run = runHeadless(options);
    EXPECT_EQ(run.result.outcome, Outcome::HandedOver) << tag << ": " << run.result.message;
    // Must come before stateJson below, or an autopilot run and its replay from keys would differ
    // in this count alone.
    run.campaigns = 0;  // the autopilot's own count, not the game's
    return {golden::readBytes(*options.trace), stateJson(run), golden::readBytes(*options.record),
            run.page};
}

TEST(HeadlessRecord, ARecordedRunReplaysTheSameGame) {
    fixture::FixtureDir dir;
    {
        std::ofstream(dir.file("played.keys"))
            << "3 stick 0 100\n9 stick 100 100\n12 space\n20 button A\n25 button B\n"
               "30 6\n31 8\n40 S\n41 S\n60 Q\n";
    }
    // A game left to itself records no event, only where it ended.
    { std::ofstream(dir.file("untouched.keys")) << "# nothing pressed\n"; }
    const struct {
        const char* name;
        bool autopilot;
        const char* keys;
        std::size_t recordAtLeast;
    } cases[] = {{"autopilot", true, nullptr, 60},
                 {"script", false, "played.keys", 60},
                 {"untouched", false, "untouched.keys", 8}};
    for (const auto& c : cases) {
        Options options;
        options.autopilot = c.autopilot;
        // It needs about 2500 readings; a game the autopilot cannot finish fails soon.
        if (c.autopilot) options.maxReads = 5000;
        if (c.keys) options.keys = dir.file(c.keys);
        const Replay first = playHeadless(options, dir, std::string(c.name) + "-first");
        ASSERT_GT(first.record.size(), c.recordAtLeast) << c.name;
        EXPECT_NE(first.record.find(" end\n"), std::string::npos) << c.name;

        // Played again with no limit but the recording's own.
        Options again;
        again.keys = dir.file(std::string(c.name) + "-first.keys");
        const Replay second = playHeadless(again, dir, std::string(c.name) + "-again");
        EXPECT_EQ(second.trace, first.trace) << c.name;
        EXPECT_EQ(second.state, first.state) << c.name;
        EXPECT_EQ(second.page, first.page) << c.name;
        EXPECT_EQ(second.record, first.record) << c.name << ": a replay records itself";
    }
}

// The noise script is typed on top of the autopilot's own keys, and recorded with them in
// place of what the file held.
TEST(HeadlessRecord, TheNoiseKeysReachTheGameBesideTheAutopilots) {
    fixture::FixtureDir dir;
    std::ofstream(dir.file("noise.keys")) << "7 x\n11 stick 0 255\n13 button B\n";
    // This file is the target of the recording, not a script to play: its old line must be gone
    // afterwards.
    std::ofstream(dir.file("played.keys")) << "2 Q\n";
    Options options;
    options.headless = true;
    options.autopilot = true;
    options.noiseKeys = dir.file("noise.keys");
    // Enough to pass the last noise event at reading 13, but far too few to finish a game, hence
    // the Stopped outcome.
    options.maxReads = 40;
    options.dataDir = dir.path();
    options.mainProgram = dir.mainProgram();
    options.record = dir.file("played.keys");
    const RunReport run = runHeadless(options);
    EXPECT_EQ(run.result.outcome, Outcome::Stopped) << run.result.message;
    const std::string record = golden::readBytes(*options.record);
    EXPECT_EQ(record.rfind("# keys of a headless run", 0), 0u) << record;
    EXPECT_EQ(record.find("2 Q"), std::string::npos) << record;
    // The line ends on both sides make each match a whole line, so that "17 x" would not pass for
    // "7 x".
    for (const char* line : {"\n7 x\n", "\n11 stick 0 255\n", "\n13 button B\n"})
        EXPECT_NE(record.find(line), std::string::npos) << line << " in\n" << record;
}

}  // namespace
}  // namespace seaward
