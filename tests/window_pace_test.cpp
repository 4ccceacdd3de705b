/*
 * Runs the whole game on a scripted host and measures its pace in the machine's virtual
 * microseconds. PaceHost notes when keyboard readings come and samples the page at a window's
 * frame rate, while play() builds the machine, runs the game and leaves the findings in a
 * PacedRun. The tests then judge the pass length, the share of frames with dots and the timing of
 * a lost ship's flashes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/headless/headless_host.h"
#include "run/run.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// What a player would see of the pace: when each keyboard reading comes, and, sampled as
// the window presents (60 times a virtual second), whether the strip shows enemy dots.
struct PaceHost : HeadlessHost {
    using HeadlessHost::HeadlessHost;
    void beforeKeyRead(Machine& m, std::uint64_t n) override {
        readsAt.push_back(m.nowMicros());
        // Taken before the base host acts, this page is the reference that the frames up to the
        // next reading are compared with.
        stripBetweenPasses = m.screen().page();  // the dots are off between passes
        HeadlessHost::beforeKeyRead(m, n);
    }
    void sync(Machine& m) override {
        // Skips the calls that come before the next frame is due and the game's first readings.
        if (m.nowMicros() < nextFrame || m.keyReads() < 5) return;
        nextFrame = m.nowMicros() + 16667;
        bool dots = false;
        for (int y = 3; y < 31; ++y) {
            const auto row = static_cast<std::size_t>(pageRowOffset(y));
            dots = dots || std::memcmp(&m.screen().page()[row], &stripBetweenPasses[row], 80) != 0;
        }
        ++frames;
        framesWithDots += dots;
    }
    std::vector<std::uint64_t> readsAt;
    Page stripBetweenPasses{};
    std::uint64_t nextFrame = 0;
    int frames = 0, framesWithDots = 0;
};

struct PacedRun {
    PaceHost host;
    RunResult result;
};

// The machine points at run.host while it plays, so the caller owns the run and reads the host
// afterwards.
void play(PacedRun& run, const std::filesystem::path& dir, std::uint64_t reads) {
    MachineSettings settings;
    settings.dataDir = dir;
    settings.maxKeyReads = reads;
    Machine m(settings, &run.host);
    Game g(m);
    run.result = runGame(g);
}

TEST(DefaultPace, AboutTwentySeaPassesASecondWithTheEnemyDotsFlickering) {
    fixture::FixtureDir dir;
    PacedRun run;
    play(run, dir.path(), 60);
    std::vector<std::uint64_t> passes;
    for (std::size_t i = 1; i < run.host.readsAt.size(); ++i) {
        passes.push_back(run.host.readsAt[i] - run.host.readsAt[i - 1]);
    }
    // The median keeps a few unusually long passes from shifting the result. A median of 50000
    // microseconds gives 20 passes a second.
    std::nth_element(passes.begin(), passes.begin() + passes.size() / 2, passes.end());
    const double perSecond = 1e6 / static_cast<double>(passes[passes.size() / 2]);
    EXPECT_GT(perSecond, 17.5);
    EXPECT_LT(perSecond, 22.5);
    // Shown for part of each pass: the player sees them blink, neither steady nor gone.
    const double shown = static_cast<double>(run.host.framesWithDots) / run.host.frames;
    EXPECT_GT(shown, 0.25) << run.host.framesWithDots << " of " << run.host.frames;
    EXPECT_LT(shown, 0.85) << run.host.framesWithDots << " of " << run.host.frames;
}

TEST(DefaultPace, ALostShipFlashesNineTimesBlueAndRedInAboutASecond) {
    fixture::FixtureDir dir;
    PacedRun run;
    // The script must be in place before play() hands the host to the machine.
    run.host = PaceHost(parseKeyScript("3 Q"));
    play(run, dir.path(), 100);
    const auto& bg = run.host.backgrounds;
    // Nine pairs of colours 1 and 4, then the return to 0, make 19 changes.
    ASSERT_EQ(bg.size(), 19u);
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(bg[i].colour, i % 2 == 0 ? 1 : 4) << i;
    EXPECT_EQ(bg[18].colour, 0);
    const double seconds = static_cast<double>(bg[18].atMicros - bg[0].atMicros) / 1e6;
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 1.2);
}

}  // namespace
}  // namespace seaward
