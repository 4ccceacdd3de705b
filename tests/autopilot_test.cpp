#include <gtest/gtest.h>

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
    const HeadlessRun run = runHeadless(options);
    EXPECT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    EXPECT_EQ(run.campaigns, 2);
    EXPECT_EQ(run.state.caveSection, 1);
    std::cout << "reads " << run.keyReads << " score " << run.state.score << " ships "
              << run.state.shipsLeft << "\n";
}

}  // namespace
}  // namespace seaward
