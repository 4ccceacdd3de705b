#include "frontend/autopilot/rehearsal.h"

#include <gtest/gtest.h>

#include <optional>

#include "frontend/headless/headless_host.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// A rehearsal from inside a reading must come out exactly where the real game comes when it
// is given the same keys: same state, same random draws.
TEST(Rehearsal, FollowsTheRealGameKeyForKey) {
    fixture::FixtureDir dir;
    const std::vector<std::string> keys{"2", "2", "", "4", "8", "S", "", "S", " ", "6", "2", "2"};
    std::string script;
    constexpr std::uint64_t kFrom = 40;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!keys[i].empty())
            script += std::to_string(kFrom + i) + " " + (keys[i] == " " ? "space" : keys[i]) + "\n";
    HeadlessHost host(parseKeyScript(script));
    MachineSettings settings;
    settings.dataDir = dir.path();
    settings.mainProgram = dir.mainProgram();
    settings.maxKeyReads = kFrom + keys.size() - 1;  // both stop before the same reading
    Machine machine(settings, &host);
    Game game(machine);
    std::optional<RehearsalOutcome> rehearsed;
    host.onKeyRead = [&](Machine& m, std::uint64_t n) {
        // The script has already typed this reading's key; the rehearsal types its own.
        if (n == kFrom) {
            Keyboard saved = m.keyboard();
            m.keyboard().flush();
            rehearsed = rehearse(m, game, resumeSea, keys, keys.size());
            m.keyboard() = saved;
        }
    };
    runGame(game);
    ASSERT_TRUE(rehearsed);
    EXPECT_EQ(rehearsed->reads, keys.size());
    const GameState& real = game.s;
    const GameState& sim = rehearsed->state;
    EXPECT_EQ(sim.shipX, real.shipX);
    EXPECT_EQ(sim.shipY, real.shipY);
    EXPECT_EQ(sim.shipSpeed, real.shipSpeed);
    EXPECT_EQ(sim.facingLeft, real.facingLeft);
    EXPECT_EQ(sim.section, real.section);
    EXPECT_EQ(sim.score, real.score);
    EXPECT_EQ(sim.torpedoActive, real.torpedoActive);
    EXPECT_EQ(sim.flyerStep, real.flyerStep);
    EXPECT_EQ(sim.bombY, real.bombY);
    EXPECT_EQ(sim.enemyFrame, real.enemyFrame);
}

}  // namespace
}  // namespace seaward
