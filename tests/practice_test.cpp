// Practice plays the game's own steps from any section or the cavern, keeps its ships, writes
// nothing, and a rewind lands exactly where a fresh practice of the same keys cut there stands.
#include "frontend/session/practice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "frontend/common/sha256.h"
#include "frontend/session/scripted_game.h"
#include "support/built.h"
#include "support/golden_data.h"
#include "support/run_command.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SEAWARD_BINARY_DIR) / "data";

// Where a run stands at a cut.
struct Cut {
    GameState state;
    Page page;
    std::uint64_t keyReads = 0, micros = 0;
    bool operator==(const Cut&) const = default;
};

// A fresh practice of the keys, cut after the given readings.
Cut freshCut(const PracticeStart& start, const KeyScript& keys, std::uint64_t readings) {
    MachineSettings settings;
    settings.dataDir = kAssets;
    settings.maxKeyReads = readings;
    Practice fresh(settings, start);
    ScriptCursor cursor(keys);
    const RunReport run = fresh.run([&](Game&, std::uint64_t lived) {
        PracticeInput input;
        while (const auto e = cursor.next(lived)) input.events.push_back(*e);
        return input;
    });
    EXPECT_EQ(run.result.outcome, Outcome::Stopped) << run.result.message;
    return {run.state, run.page, run.keyReads, run.timeMicros};
}

// The session's own scripted practice of the keys, cut there: no Practice, no rewind.
Cut scriptedCut(const PracticeStart& start, const KeyScript& keys, std::uint64_t readings) {
    MachineSettings settings;
    settings.dataDir = kAssets;
    const auto game = playScriptTo(settings, keys, readings, practiceRules(start));
    const RunReport& run = game->report;
    EXPECT_EQ(run.result.outcome, Outcome::Stopped) << run.result.message;
    return {run.state, run.page, run.keyReads, run.timeMicros};
}

std::string startName(const PracticeStart& s) {
    return s.cavern ? "the cavern" : "section " + std::to_string(s.section);
}

TEST(Practice, EveryRewindLandsWhereAFreshPracticeCutThereStands) {
    std::vector<PracticeStart> starts;
    for (int section = 1; section <= kSections; ++section) starts.push_back({section, false});
    starts.push_back({0, true});
    const char* keys[] = {"4", "6", "8", "2", "S", " ", "6", "2"};
    for (const PracticeStart& start : starts) {
        SCOPED_TRACE(startName(start));
        MachineSettings settings;
        settings.dataDir = kAssets;
        settings.maxKeyReads = 600;
        Practice practice(settings, start);
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(start.section);
        // The clock at each of the game's readings on the timeline as it now stands.
        std::map<std::uint64_t, std::uint64_t> clockAt;
        struct Landing {
            std::uint64_t askedAt = 0;  // the clock when the rewind was asked for
            std::map<std::uint64_t, std::uint64_t> clockAt;  // the timeline then
            KeyScript kept;
            Cut cut;
        };
        std::vector<Landing> landings;
        bool rewound = false;
        bool sawCave = false;
        const RunReport run = practice.run([&](Game& g, std::uint64_t lived) {
            const std::uint64_t reading = g.m.keyReads();
            if (lived == 1) {
                EXPECT_EQ(g.s.section, start.cavern ? 13 : start.section);
                EXPECT_EQ(g.s.killCount, start.cavern ? kEnemyShips : 0);
            }
            sawCave = sawCave || g.s.inCave == 1;
            EXPECT_EQ(g.s.shipsLeft, kPracticeShips);
            if (rewound) {
                landings.back().kept = practice.kept();
                landings.back().cut = {g.s, g.m.screen().page(), reading - 1, g.m.nowMicros()};
                rewound = false;
            }
            clockAt[reading] = g.m.nowMicros();
            PracticeInput input;
            if (lived >= 60 && lived % 41 == 0) {
                input.rewind = true;
                rewound = true;
                landings.push_back({g.m.nowMicros(), clockAt, {}, {}});
                return input;
            }
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 3 == 0)
                input.events.push_back({0, ScriptEvent::Kind::Key, keys[(seed >> 20) % 8]});
            return input;
        });
        EXPECT_EQ(run.result.outcome, Outcome::Stopped) << run.result.message;
        EXPECT_EQ(sawCave, start.cavern);
        ASSERT_GE(landings.size(), 10u);
        ASSERT_EQ(practice.landings().size(), landings.size());
        for (std::size_t i = 0; i < landings.size(); ++i) {
            const Landing& l = landings[i];
            const std::uint64_t to = practice.landings()[i];
            SCOPED_TRACE("rewind " + std::to_string(i + 1) + " to reading " + std::to_string(to));
            EXPECT_EQ(l.cut.keyReads, to);
            // Five seconds back or more, and no later reading is.
            if (to > 0) {
                EXPECT_LE(l.cut.micros + kRewindMicros, l.askedAt);
            }
            if (l.clockAt.count(to + 2)) {
                EXPECT_GT(l.clockAt.at(to + 2) + kRewindMicros, l.askedAt);
            }
            EXPECT_TRUE(freshCut(start, l.kept, to) == l.cut);
            EXPECT_TRUE(scriptedCut(start, l.kept, to) == l.cut);
        }
        // What the practice reached, rewinds and all, is what its kept keys reach afresh.
        EXPECT_TRUE(freshCut(start, practice.kept(), run.keyReads) ==
                    (Cut{run.state, run.page, run.keyReads, run.timeMicros}));
    }
}

// Five ships into the scenery: the normal game ends, the practice keeps its five at every
// cut, a cut just after a loss too, and the session's scripted practice stands there as the
// practice played live does.
TEST(Practice, KeepsItsShipsAtEveryCutOfAGameThatLosesThemAll) {
    const KeyScript wrecks =
        loadKeyScript(fs::path(SEAWARD_SOURCE_DIR) / "tests" / "sea_scripts" / "wrecks.keys");
    MachineSettings settings;
    settings.dataDir = kAssets;
    const std::uint64_t end = wrecks.lastReading() + 40;
    EXPECT_EQ(playScriptTo(settings, wrecks, end)->report.state.shipsLeft, 0);
    for (const PracticeStart& start : {PracticeStart{}, PracticeStart{9, false}}) {
        SCOPED_TRACE(startName(start));
        for (std::uint64_t n = 1; n <= end; ++n) {
            const Cut cut = scriptedCut(start, wrecks, n);
            ASSERT_EQ(cut.state.shipsLeft, kPracticeShips) << "cut after reading " << n;
            ASSERT_TRUE(freshCut(start, wrecks, n) == cut) << "cut after reading " << n;
        }
    }
}

// Every file of a folder, its path and the SHA-256 of its bytes.
std::map<std::string, std::string> folderDigests(const fs::path& folder) {
    std::map<std::string, std::string> digests;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        digests[fs::relative(e.path(), folder).string()] =
            e.is_regular_file() ? sha256Hex(test::readWholeFile(e.path())) : "folder";
    return digests;
}

// Five ships into the scenery end a game; in practice the count stays, the folder stays as
// it was to the byte and no main program starts.
TEST(Practice, KeepsItsShipsAndLeavesEveryFileOfTheFolderAsItWas) {
    const fs::path game = fs::path(SEAWARD_BINARY_DIR) / "seaward";
    ASSERT_BUILT(game);
    test::TempFolder dir("seaward-practice");
    const fs::path folder = dir / "play";
    fs::create_directories(folder / "replays");
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(kAssets / name, folder / name);
    std::ofstream(folder / "DATA.TXT", std::ios::binary) << "\"PLAYER\"\r\n100,1,0\r\n\x1a";
    std::ofstream(folder / "CHK.GME", std::ios::binary) << "1\r\n\x1a";
    std::ofstream(folder / "SCORES.TXT", std::ios::binary) << "PLAYER\t100\t1\t0\n";
    std::ofstream(folder / "replays" / "seaward-2026-01-01-000000-score-100-level-1.txt")
        << "1 Q\n";
    std::ofstream(folder / "MORVANTE")
        << "#!/bin/sh\ntouch '" << (dir / "started").string() << "'\n";
    fs::permissions(folder / "MORVANTE", fs::perms::owner_all);
    std::string keys =
        test::readWholeFile(fs::path(SEAWARD_SOURCE_DIR) / "tests" / "sea_scripts" / "wrecks.keys");
    keys += "300 backspace\n310 backspace\n500 Q\n";
    std::ofstream(dir / "wrecks.keys") << keys;
    const auto before = folderDigests(folder);
    for (const char* where : {"", "--section 9", "--cavern"}) {
        const test::CommandRun ran =
            test::runCommand("cd '" + folder.string() + "' && '" + game.string() + "' --practice " +
                             where + " --headless --keys '" + (dir / "wrecks.keys").string() +
                             "' --state '" + (dir / "state.json").string() + "' --record '" +
                             (dir / "kept.keys").string() + "' 2>&1");
        EXPECT_EQ(ran.status, 0) << where << ": " << ran.out;
        const std::string state = test::readWholeFile(dir / "state.json");
        EXPECT_NE(state.find("\"outcome\":\"stopped\",\"message\":\"practice ended\""),
                  std::string::npos)
            << where << ": " << state;
        EXPECT_NE(state.find("\"shipsLeft\":5"), std::string::npos) << where << ": " << state;
        EXPECT_EQ(folderDigests(folder), before) << where;
        EXPECT_FALSE(fs::exists(dir / "started")) << where;
    }
    // The five losses happen in practice from the game's own start, as they do in the game.
    const std::string kept = test::readWholeFile(dir / "kept.keys");
    EXPECT_EQ(kept.rfind("# keys of a practice from the cavern", 0), 0u) << kept;
}

}  // namespace
}  // namespace seaward
