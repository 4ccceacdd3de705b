// Random key scripts, seeded and reproducible, played on the real assets: whatever a player
// types, the run ends in a hand-over or at its reading limit, never in an error.
// SEAWARD_SOAK_READS sets the readings played in all (the CI plays a bounded share).
// The autopilot's soak plays whole campaigns with random keys mixed in, so that the dive and
// the cavern are soaked too; SEAWARD_SOAK_AUTOPILOT_READS sets its readings, and
// SEAWARD_SOAK_SHARD=i/n plays every n-th game from the i-th, for parallel runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "frontend/autopilot/autopilot.h"
#include "frontend/headless/headless_host.h"
#include "run/run.h"
#include "support/built.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

std::vector<ScriptEvent> randomScript(std::uint32_t seed, std::uint64_t reads) {
    std::mt19937 rng(seed);
    // Mostly steering, some fire and stops, now and then the stick and the buttons;
    // "Q" is left out so that games run long.
    const std::vector<std::string> keys{"4", "6", "8", "2", "8", "2", " ", "S", "x", "q"};
    std::vector<ScriptEvent> events;
    for (std::uint64_t n = 1; n <= reads; ++n) {
        const auto roll = rng() % 100;
        ScriptEvent e;
        e.reading = n;
        if (roll < 35) {
            e.kind = ScriptEvent::Kind::Key;
            e.key = keys[rng() % keys.size()];
        } else if (roll < 37) {
            e.kind = ScriptEvent::Kind::Stick;
            e.x = static_cast<int>(rng() % 201);
            e.y = static_cast<int>(rng() % 201);
        } else if (roll < 39) {
            e.kind = ScriptEvent::Kind::Button;
            e.button = rng() % 2 ? 0 : 4;
        } else {
            continue;
        }
        events.push_back(e);
    }
    return events;
}

void fillSoakDataDir(const fs::path& dir) {
    const fs::path assets = fs::path(SEAWARD_BINARY_DIR) / "data";
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(assets / name, dir / name, fs::copy_options::overwrite_existing);
    std::ofstream(dir / "DATA.TXT", std::ios::binary) << "\"PLAYER\"\r\n\x1a";
    const fs::path program = dir / "MORVANTE";
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    fs::permissions(program, fs::perms::owner_all);
}

TEST(Soak, RandomKeyScriptsNeverEndInAnError) {
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        ASSERT_TRUE(fs::exists(fs::path(SEAWARD_BINARY_DIR) / "data" / name))
            << name << " is missing from the packed assets in " << SEAWARD_BINARY_DIR << "/data";
    std::uint64_t total = 200000;
    if (const char* env = std::getenv("SEAWARD_SOAK_READS"))
        total = std::strtoull(env, nullptr, 10);
    const test::TempFolder scratch("seaward-soak");
    const fs::path dir = scratch.path();
    fillSoakDataDir(dir);
    std::uint64_t played = 0, games = 0;
    for (std::uint32_t seed = 1; played < total; ++seed) {
        const std::uint64_t limit = std::min<std::uint64_t>(20000, total - played);
        HeadlessHost host(randomScript(seed, limit));
        MachineSettings settings;
        settings.dataDir = dir;
        settings.maxKeyReads = limit;
        Machine machine(settings, &host);
        Game game(machine);
        const RunResult result = runGame(game);
        ASSERT_NE(result.outcome, Outcome::Error) << "seed " << seed << ": " << result.message;
        played += std::max<std::uint64_t>(machine.keyReads(), 1);
        ++games;
    }
    std::cout << "soak: " << games << " games, " << played << " readings\n";
}

std::uint64_t envCount(const char* name, std::uint64_t fallback) {
    const char* env = std::getenv(name);
    return env ? std::strtoull(env, nullptr, 10) : fallback;
}

// A seeded share of the readings (1 or 2 in a hundred) gets a random key before the
// autopilot types its own, so the random key is the one that counts.
std::vector<ScriptEvent> noiseScript(std::uint32_t seed, std::uint64_t reads) {
    std::mt19937 rng(seed);
    const unsigned perHundred = 1 + rng() % 2;
    const std::vector<std::string> keys{"4", "6", "8", "2", "S", " ", "x", "q"};
    std::vector<ScriptEvent> events;
    for (std::uint64_t n = 1; n <= reads; ++n) {
        if (rng() % 100 >= perHundred) continue;
        ScriptEvent e;
        e.reading = n;
        e.kind = ScriptEvent::Kind::Key;
        e.key = keys[rng() % keys.size()];
        events.push_back(e);
    }
    return events;
}

TEST(Soak, AutopilotGamesWithNoiseReachTheCavern) {
    ASSERT_BUILT(fs::path(SEAWARD_BINARY_DIR) / "data" / "IMAGES.MVT");
#if defined(__SANITIZE_ADDRESS__)
    const std::uint64_t total = envCount("SEAWARD_SOAK_AUTOPILOT_READS", 3000);
#else
    const std::uint64_t total = envCount("SEAWARD_SOAK_AUTOPILOT_READS", 30000);
#endif
    std::uint32_t shard = 0, shards = 1;
    if (const char* env = std::getenv("SEAWARD_SOAK_SHARD"))
        std::sscanf(env, "%u/%u", &shard, &shards);
    constexpr std::uint64_t kReadsPerGame = 40000;
    const test::TempFolder scratch("seaward-soak");
    const fs::path dir = scratch.path();
    fillSoakDataDir(dir);
    std::uint64_t played = 0, games = 0, dives = 0, visits = 0, shipsLost = 0, wipedOut = 0;
    for (std::uint32_t seed = 1 + shard; played < total; seed += std::max(shards, 1u)) {
        HeadlessHost host(noiseScript(seed, kReadsPerGame));
        MachineSettings settings;
        settings.dataDir = dir;
        settings.maxKeyReads = kReadsPerGame;
        Machine machine(settings, &host);
        Game game(machine);
        Autopilot autopilot(game, 1);
        std::uint64_t gameDives = 0;
        int wasInCave = 0;
        host.onKeyRead = [&](Machine& m, std::uint64_t n) {
            // A cavern visit only follows the dive.
            if (game.s.inCave == 1 && wasInCave == 0) ++gameDives;
            wasInCave = game.s.inCave;
            autopilot.beforeKeyRead(m, n);
        };
        const RunResult result = runGame(game);
        ASSERT_NE(result.outcome, Outcome::Error) << "seed " << seed << ": " << result.message;
        // A ship lost while the volcano's debris covers the place where the next one
        // appears takes every ship left, one a pass: the one way noise ends a game early.
        const bool wiped = result.outcome == Outcome::HandedOver && game.s.shipsLeft <= 0 &&
                           autopilot.campaignsCompleted() == 0;
        EXPECT_TRUE(gameDives >= 1 || wiped)
            << "seed " << seed << " neither reached the cavern nor lost its ships";
        wipedOut += (gameDives == 0 && wiped) ? 1 : 0;
        played += machine.keyReads();
        dives += gameDives;
        visits += static_cast<std::uint64_t>(autopilot.campaignsCompleted());
        shipsLost += static_cast<std::uint64_t>(autopilot.shipsLost());
        ++games;
    }
    std::cout << "soak: " << games << " autopilot games, " << played << " readings, " << dives
              << " dives into the cavern, " << visits << " cavern visits completed, " << shipsLost
              << " ships lost, " << wipedOut << " games out of ships before the dive\n";
}

}  // namespace
}  // namespace seaward
