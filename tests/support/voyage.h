#pragma once

// Whole sea games from stored key scripts. The scripts in tests/sea_scripts are written by
// playing them with the helm (seaward-sea-scripts); each holds what its game comes to in
// its "# expect" line, so the scripts and what they must come to never drift apart.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/key_script.h"
#include "run/run.h"
#include "sea_helm.h"
#include "support/fixture_assets.h"

namespace seaward::sea {

struct SeaScript {
    const char* file;  // in tests/sea_scripts
    bool packed;       // on the packed assets, else on the fixture's
    Helm::Aim aim;     // what the helm played for
};

inline constexpr SeaScript kSeaScripts[] = {
    {"fixture_round_trip.keys", false, Helm::Aim::RoundTrip},
    {"fixture_wrecks.keys", false, Helm::Aim::Wrecks},
    {"round_trip.keys", true, Helm::Aim::RoundTrip},
    {"wrecks.keys", true, Helm::Aim::Wrecks},
};

inline const std::string kVoyageDataText = "\"VOYAGER\"\r\n\x1a";

// A data directory for one game: the fixture's or the packed assets, DATA.TXT and a
// stand-in main program. The game writes its hand-over files here, never into the build.
class Harbour {
  public:
    // packedDir: where the build packs IMAGES.MVT and MORVANTE.TXT; empty for the fixture's.
    explicit Harbour(const std::filesystem::path& packedDir);
    const fixture::FixtureDir& dir() const { return *dir_; }

  private:
    std::unique_ptr<fixture::FixtureDir> dir_;
};

// What a voyage came to; the "# expect" line of a stored script.
struct VoyageEnd {
    float score = 0;
    int shipsLeft = 0;
    int killCount = 0;
    std::uint64_t reads = 0;
    int losses = 0;           // ships found hit
    int lossesOnScenery = 0;  // of which the ship's probes met what is drawn, not a shot
    bool operator==(const VoyageEnd&) const = default;
};

struct Voyage {
    RunResult result;
    GameState end;
    std::vector<int> sections;  // in the order the ship reached them
    std::string script;         // what the helm typed, when it steered
    VoyageEnd came;
};

// Plays the script, or lets the helm play for its aim, until the run ends.
Voyage sail(const Harbour& harbour, std::vector<ScriptEvent> script,
            std::optional<Helm::Aim> helmAim = std::nullopt);

// The whole file of a script the helm played: its header, its "# expect" line, its keys.
std::string scriptFileText(const SeaScript& job, const Voyage& voyage);
// The "# expect" line of a stored script; nullopt when it has none or it is malformed.
std::optional<VoyageEnd> expectedEnd(const std::string& scriptText);

}  // namespace seaward::sea
