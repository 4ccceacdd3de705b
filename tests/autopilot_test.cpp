#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/headless/headless_run.h"
#include "support/fixture_assets.h"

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
// back to the sea, and the hand-over after "Q". Seven campaigns use all six targets of the
// first level and reach the second; under the sanitizers, which slow every step many times
// over, two campaigns prove the same paths.
TEST(Autopilot, CompletesCampaignsOnTheRealSea) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(SEAWARD_BINARY_DIR) / "data";
    fixture::FixtureDir dir;
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(assets / name, dir.file(name), fs::copy_options::overwrite_existing);
#if defined(__SANITIZE_ADDRESS__)
    const int campaigns = 2;
#else
    const int campaigns = 7;
#endif
    Options options;
    options.headless = true;
    options.autopilot = true;
    options.campaigns = campaigns;
    options.dataDir = dir.path();
    options.mainProgram = dir.mainProgram();
    const RunReport run = runHeadless(options);
    ASSERT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    EXPECT_EQ(run.campaigns, campaigns);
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
    std::ifstream in(dir.file("DATA.TXT"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, expected.closedBytes());
}

}  // namespace
}  // namespace seaward
