// One game session for every frontend: a game played from a script to a reading (what
// practice, rewind and verify start from), the pace a watched game keeps, and one order in
// which a reading's input reaches the machine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "frontend/common/input_relay.h"
#include "frontend/common/pace_clock.h"
#include "frontend/common/trace.h"
#include "frontend/session/scripted_game.h"
#include "support/fixture_assets.h"
#include "support/golden_data.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Stopped after reading n, the game stands where the golden trace has it at reading n + 1,
// at the first reading, in the sea, in the cavern and at the end.
TEST(GameSession, AScriptPlayedToAReadingStandsWhereTheGoldenTraceHasIt) {
    const std::string mismatch = golden::assetsMismatch();
    ASSERT_TRUE(mismatch.empty()) << mismatch;
    const fs::path campaign = golden::goldenDir() / "campaign-1";
    fixture::FixtureDir dir;
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(golden::goldenAssetsDir() / name, dir.file(name),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(campaign / "DATA-BEFORE.TXT", dir.file("DATA.TXT"),
                  fs::copy_options::overwrite_existing);
    const std::vector<std::string> trace = lines(golden::readBytes(campaign / "TRACE.TXT"));
    const KeyScript script = loadKeyScript(campaign / "keys.txt");
    MachineSettings settings;
    settings.dataDir = dir.path();
    const std::uint64_t last = trace.size() - 2;  // the line before the 0x1A
    for (const std::uint64_t n :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{600}, std::uint64_t{2000}, last}) {
        const auto game = playScriptTo(settings, script, n);
        EXPECT_EQ(game->report.result.outcome, Outcome::Stopped) << n;
        EXPECT_EQ(game->run.machine().keyReads(), n);
        EXPECT_EQ(traceLine(game->run.game().s, n + 1), trace[n]) << "after reading " << n;
    }
    // Nothing of it was written: the hand-over file is as it was.
    EXPECT_EQ(golden::readBytes(dir.file("DATA.TXT")),
              golden::readBytes(campaign / "DATA-BEFORE.TXT"));
}

// A reading's input arrives in one order on every frontend: the script's events for it in
// their order, then the player's stick where it went last, then the player's keys.
TEST(GameSession, TheScriptComesBeforeThePlayerAndAStillStickSaysNothing) {
    std::ostringstream recorded;
    InputRelay relay(nullptr, &recorded, parseKeyScript("2 a\n2 stick 10 20\n2 button B\n3 b\n"));
    Machine machine({}, nullptr);
    relay.typed('x');
    relay.stickMoved(30, 40);
    relay.stickMoved(50, 60);  // only where it went last counts
    relay.deliver(machine, 2);
    relay.stickMoved(50, 60);  // where it is already
    relay.typed('\t');         // no character the game can get
    relay.deliver(machine, 3);
    EXPECT_EQ(recorded.str(), "2 a\n2 stick 10 20\n2 button B\n2 stick 50 60\n2 x\n3 b\n");
    EXPECT_EQ(machine.joystick().x(), 50);
    EXPECT_EQ(recordingHeader("a headless run"),
              "# keys of a headless run; replay with --headless --keys, check with --verify\n");
}

// The first wake ties real time to the virtual clock; a wake ahead of real time waits the
// difference; one late by up to the lag allowed waits nothing; later, the tie moves.
TEST(GameSession, ThePaceWaitsForRealTimeAndMovesItsTieAfterAStall) {
    using namespace std::chrono;
    const Pacer::Clock::time_point t0{seconds(100)};
    Pacer pace(2.0);
    EXPECT_TRUE(pace.due(0));
    EXPECT_TRUE(pace.startWake(1000, t0));
    const auto interval = presentIntervalMicros(2.0);
    EXPECT_FALSE(pace.due(1000 + interval - 1));
    EXPECT_TRUE(pace.due(1000 + interval));
    EXPECT_FALSE(pace.startWake(21000, t0));  // tied already
    // 20 ms of virtual time at twice the pace is 10 ms of real time.
    Pacer::Wait w = pace.endWake(21000, t0 + milliseconds(4));
    EXPECT_EQ(w.wait, milliseconds(6));
    EXPECT_FALSE(w.retied);
    w = pace.endWake(21000, t0 + milliseconds(10) + PaceClock::kMaxLag);
    EXPECT_EQ(w.wait, Pacer::Clock::duration::zero());
    EXPECT_FALSE(w.retied);
    const auto stalled = t0 + milliseconds(11) + PaceClock::kMaxLag;
    w = pace.endWake(21000, stalled);
    EXPECT_TRUE(w.retied);
    EXPECT_EQ(pace.clock().realOf(21000), stalled);
    pace.restart();  // a new run ties again
    EXPECT_TRUE(pace.due(0));
    EXPECT_TRUE(pace.startWake(5, t0));
}

}  // namespace
}  // namespace seaward
