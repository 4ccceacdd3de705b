#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/headless/headless_run.h"
#include "support/fixture_assets.h"
#include "support/run_command.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

TEST(Autopilot, CompletesCampaignsOnTheFixtureSea) {
    fixture::FixtureDir dir;
    Options options;
    options.headless = true;
    options.autopilot = true;
    options.campaigns = 2;
    options.dataDir = dir.path();
    options.mainProgram = dir.mainProgram();
    const RunReport run = runHeadless(options);
    EXPECT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    EXPECT_EQ(run.campaigns, 2);
    EXPECT_EQ(run.state.caveSection, 1);
    std::cout << "reads " << run.keyReads << " score " << run.state.score << " ships "
              << run.state.shipsLeft << "\n";
}

}  // namespace
}  // namespace seaward

namespace seaward {
namespace {

// Whole campaigns on the packed assets: every enemy ship rammed, the dive, a cavern target,
// back to the sea, and the hand-over after "Q", without losing a ship. Seven campaigns use
// all six targets of the first level and reach the second; under the sanitizers, which slow
// every step several times over, two campaigns prove the same paths.
TEST(Autopilot, CompletesCampaignsOnTheRealSea) {
#if defined(__SANITIZE_ADDRESS__)
    const int campaigns = 2;
#else
    const int campaigns = 7;
#endif
    fixture::FixtureDir dir;
    const RunReport run = runHeadless(fixture::autopilotOptions(
        std::filesystem::path(SEAWARD_BINARY_DIR) / "data", campaigns, dir));
    ASSERT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    EXPECT_EQ(run.campaigns, campaigns);
    EXPECT_EQ(run.shipsLostByAutopilot, 0);
    EXPECT_EQ(run.state.level, 1 + (campaigns - 1) / 6);
    EXPECT_EQ(run.state.caveSection, (campaigns - 1) % 6);
    EXPECT_GE(run.state.score, 39 * 100 * campaigns);
    // The hand-over carries the result to the main program.
    TextFile expected;
    expected.printText("FIXTURE");
    expected.newLine();
    expected.printNumber(run.state.score, Separator::Comma);
    expected.printNumber(static_cast<float>(run.state.level), Separator::Comma);
    expected.printNumber(static_cast<float>(run.state.caveSection));
    expected.newLine();
    EXPECT_EQ(test::readWholeFile(dir.file("DATA.TXT")), expected.closedBytes());
}

}  // namespace
}  // namespace seaward

namespace seaward {
namespace {

// A count the autopilot cannot reach within the readings allowed is no success: the run
// says "short", with the campaigns it did complete, and exits 3.
TEST(Autopilot, ACountItCannotCompleteEndsShort) {
    fixture::FixtureDir dir;
    const std::filesystem::path state = dir.file("state.json");
    const std::string command =
        "'" + (std::filesystem::path(SEAWARD_BINARY_DIR) / "seaward").string() +
        "' --headless --autopilot --campaigns 3 --max-reads 600 --data-dir '" +
        dir.path().string() + "' --state '" + state.string() + "' 2>&1";
    const test::CommandRun ran = test::runCommand(command);
    const std::string& output = ran.out;
    EXPECT_EQ(ran.status, 3) << output;
    const std::string json = test::readWholeFile(state);
    EXPECT_NE(json.find("\"outcome\":\"short\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"campaigns\":0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"keyReads\":600"), std::string::npos) << json;
    EXPECT_NE(output.find("completed 0 of 3 campaigns"), std::string::npos) << output;
    EXPECT_NE(output.find("seaward: autopilot: 0 campaigns, 0 ships lost, 600 readings\n"),
              std::string::npos)
        << output;
    // A line of text, as every file the game writes for a reader.
    EXPECT_EQ(json.substr(json.size() - 2), "}\n") << json;
}

}  // namespace
}  // namespace seaward

namespace seaward {
namespace {

// The autopilot's searches are made faster only as long as they choose as they did: a
// campaign on the golden assets types the same keys at the same readings (the recording's
// lines, hashed), takes the same readings and the same virtual time.
TEST(Autopilot, ChoosesAsItDidOnTheGoldenAssets) {
    fixture::FixtureDir dir;
    Options options = fixture::autopilotOptions(
        std::filesystem::path(SEAWARD_TEST_DATA_DIR) / "golden-assets", 1, dir);
    options.record = dir.file("typed.keys");
    // A search gone wrong may never complete the campaign: it fails here, not at a timeout.
    options.maxReads = 10000;
    const RunReport run = runHeadless(options);
    ASSERT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    EXPECT_EQ(run.shipsLostByAutopilot, 0);
    EXPECT_EQ(run.keyReads, 2972u);
    EXPECT_EQ(run.state.score, 4200);
    EXPECT_EQ(run.timeMicros, 124510576u);
    std::ifstream typed(dir.file("typed.keys"));
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a over the key lines
    int lines = 0;
    for (std::string line; std::getline(typed, line);) {
        if (line.starts_with("#")) continue;
        ++lines;
        for (const char c : line + "\n")
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    EXPECT_EQ(lines, 2357);
    EXPECT_EQ(hash, 8390045193967960470u);
}

}  // namespace
}  // namespace seaward
