// Whole voyages from stored key scripts: once round the sea and home to quit, and five
// ships steered into the scenery. The scripts were written by playing (see the writer
// below); the tables hold what the games must come to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "frontend/headless/headless_host.h"
#include "frontend/headless/headless_run.h"
#include "frontend/common/key_script.h"
#include "frontend/autopilot/sea_planner.h"
#include "sea_harness.h"
#include "sea_helm.h"
#include "support/fixture_assets.h"

namespace seaward::sea {
namespace {

const std::filesystem::path kScripts =
    std::filesystem::path(SEAWARD_SOURCE_DIR) / "tests/sea_scripts";
const std::filesystem::path kPacked = std::filesystem::path(SEAWARD_BINARY_DIR) / "data";
const std::string kDataText = "\"VOYAGER\"\r\n\x1a";

bool packedAssetsBuilt() {
    return std::filesystem::exists(kPacked / "IMAGES.MVT") &&
           std::filesystem::exists(kPacked / "MORVANTE.TXT");
}

// A data directory for one game: the fixture's or the packed assets, DATA.TXT and a
// stand-in main program. The game writes its hand-over files here, never into the build.
class Harbour {
  public:
    explicit Harbour(bool packed) {
        fixture::FixtureAssets assets;
        assets.dataText = kDataText;
        dir_ = std::make_unique<fixture::FixtureDir>(assets);
        if (packed) {
            for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
                std::filesystem::copy_file(kPacked / name, dir_->file(name),
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }
    const fixture::FixtureDir& dir() const { return *dir_; }

  private:
    std::unique_ptr<fixture::FixtureDir> dir_;
};

struct Voyage {
    RunResult result;
    GameState end;
    std::vector<int> sections;  // in the order the ship reached them
    std::uint64_t reads = 0;
    std::string script;       // what the helm typed, when it steered
    int losses = 0;           // ships found hit
    int lossesOnScenery = 0;  // of which the ship's probes met what is drawn, not a shot
};

Voyage sail(const Harbour& harbour, std::vector<ScriptEvent> script,
            std::optional<Helm::Aim> helmAim = std::nullopt) {
    HeadlessHost host(std::move(script));
    MachineSettings settings;
    settings.dataDir = harbour.dir().path();
    settings.mainProgram = harbour.dir().mainProgram();
    settings.maxKeyReads = 40000;
    Machine m(settings, &host);
    Game g(m);
    std::optional<Helm> helm;
    if (helmAim) helm.emplace(g, *helmAim);
    Voyage v;
    bool lostBefore = false;
    host.onKeyRead = [&](Machine& machine, std::uint64_t n) {
        if (g.s.inCave == 0 && (v.sections.empty() || v.sections.back() != g.s.section))
            v.sections.push_back(g.s.section);
        // The reading of the pass that found the hit sees the ship where the probes did.
        if (g.s.shipLost == 1 && !lostBefore) {
            ++v.losses;
            const SeaChart chart(g, machine.screen().page());
            const ShipPose pose = poseOf(g.s);
            if (chart.touches(pose.x, pose.y)) ++v.lossesOnScenery;
        }
        lostBefore = g.s.shipLost == 1;
        if (helm) helm->beforeKeyRead(machine, n);
    };
    v.result = runGame(g);
    v.end = g.s;
    v.reads = m.keyReads();
    if (helm) v.script = helm->script();
    return v;
}

std::string resultLine(float score) {
    return sea::resultLine(" " + std::to_string(static_cast<int>(score)) + " ", " 1 ", "-1 ");
}

struct Passage {
    const char* script;  // in tests/sea_scripts
    bool packed;         // on the packed assets, else on the fixture's
    Helm::Aim aim;       // what the script was written for
    float score;
    int shipsLeft;
    int killCount;
    std::uint64_t reads;
    int lossesOnScenery;  // the fixture's sea has no bottom to run into: shots take some
};

const Passage kPassages[] = {
    {"fixture_round_trip.keys", false, Helm::Aim::RoundTrip, 0, -1, 6, 1149, 0},
    {"fixture_wrecks.keys", false, Helm::Aim::Wrecks, 500, 0, 6, 462, 4},
    {"round_trip.keys", true, Helm::Aim::RoundTrip, 0, -1, 6, 1149, 0},
    {"wrecks.keys", true, Helm::Aim::Wrecks, 500, 0, 5, 267, 5},
};

TEST(SeaVoyage, StoredScriptsPlayToTheHandOver) {
    SCOPED_TRACE(
        "scripts written for other assets or other rules go astray; when the change was meant, "
        "write them anew with SeaVoyage.DISABLED_WriteScripts");
    for (const Passage& p : kPassages) {
        if (p.packed && !packedAssetsBuilt()) {
            ADD_FAILURE() << p.script << ": no packed assets in " << kPacked;
            continue;
        }
        const Harbour harbour(p.packed);
        const Voyage v = sail(harbour, loadKeyScript(kScripts / p.script));
        EXPECT_EQ(v.result.outcome, Outcome::HandedOver) << p.script << ": " << v.result.message;
        EXPECT_EQ(v.result.message, harbour.dir().mainProgram().string()) << p.script;
        EXPECT_EQ(v.end.score, p.score) << p.script;
        EXPECT_EQ(v.end.shipsLeft, p.shipsLeft) << p.script;
        EXPECT_EQ(v.end.killCount, p.killCount) << p.script;
        EXPECT_EQ(v.reads, p.reads) << p.script;
        if (p.aim == Helm::Aim::RoundTrip) {
            EXPECT_EQ(v.sections, (std::vector<int>{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
                << p.script;
            EXPECT_EQ(v.losses, 0) << p.script;
        } else {
            EXPECT_EQ(v.losses, 5) << p.script;
        }
        EXPECT_EQ(v.lossesOnScenery, p.lossesOnScenery) << p.script;
        EXPECT_EQ(fileBytes(harbour.dir().file("DATA.TXT")),
                  "VOYAGER\r\n" + resultLine(p.score) + kEndOfFile)
            << p.script;
        EXPECT_EQ(fileBytes(harbour.dir().file("CHK.GME")), kCheckFile) << p.script;
    }
}

TEST(SeaVoyage, TheRoundTripRunsHeadlessToTheHandOver) {
    ASSERT_TRUE(packedAssetsBuilt()) << kPacked;
    const Harbour harbour(true);
    Options options;
    options.headless = true;
    options.dataDir = harbour.dir().path();
    options.mainProgram = harbour.dir().mainProgram();
    options.keys = kScripts / "round_trip.keys";
    options.state = harbour.dir().file("state.json");
    const RunReport run = runHeadless(options);
    EXPECT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    const std::string json = fileBytes(*options.state);
    EXPECT_NE(json.find("\"outcome\":\"handed-over\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"shipsLeft\":-1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"section\":13"), std::string::npos) << json;
    EXPECT_EQ(fileBytes(harbour.dir().file("DATA.TXT")),
              "VOYAGER\r\n" + resultLine(0) + kEndOfFile);
    EXPECT_EQ(fileBytes(harbour.dir().file("CHK.GME")), kCheckFile);
}

// Writes the scripts anew after the assets have changed:
//   seaward_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteScripts'
// then copy the printed lines into kPassages.
TEST(SeaVoyage, DISABLED_WriteScripts) {
    struct Job {
        const char* script;
        bool packed;
        Helm::Aim aim;
    };
    const Job jobs[] = {
        {"fixture_round_trip.keys", false, Helm::Aim::RoundTrip},
        {"fixture_wrecks.keys", false, Helm::Aim::Wrecks},
        {"round_trip.keys", true, Helm::Aim::RoundTrip},
        {"wrecks.keys", true, Helm::Aim::Wrecks},
    };
    for (const Job& job : jobs) {
        if (job.packed && !packedAssetsBuilt()) continue;
        const Harbour harbour(job.packed);
        const Voyage v = sail(harbour, {}, job.aim);
        std::ofstream(kScripts / job.script, std::ios::binary | std::ios::trunc)
            << "# "
            << (job.aim == Helm::Aim::RoundTrip ? "Once round the sea from 13, then Q"
                                                : "Five ships into the scenery")
            << ", on the " << (job.packed ? "packed" : "fixture") << " assets.\n"
            << "# Written by SeaVoyage.WriteScripts; one line per key: reading, key.\n"
            << v.script;
        std::printf("    {\"%s\", %s, Helm::Aim::%s, %g, %d, %d, %llu, %d},  // %s\n", job.script,
                    job.packed ? "true" : "false",
                    job.aim == Helm::Aim::RoundTrip ? "RoundTrip" : "Wrecks", v.end.score,
                    v.end.shipsLeft, v.end.killCount, static_cast<unsigned long long>(v.reads),
                    v.lossesOnScenery, v.result.message.c_str());
    }
}

}  // namespace
}  // namespace seaward::sea
