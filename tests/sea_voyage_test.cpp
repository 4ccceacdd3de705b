// Whole voyages from stored key scripts: once round the sea and home to quit, and five
// ships steered into the scenery. seaward-sea-scripts wrote the scripts by playing them,
// with what each game must come to.
#include <gtest/gtest.h>

#include "frontend/headless/headless_run.h"
#include "sea_harness.h"
#include "support/voyage.h"

namespace seaward::sea {
namespace {

// The scripts come from the source tree and the packed assets from the build tree, so the test
// depends on both directories being set by the build.
const std::filesystem::path kScripts =
    std::filesystem::path(SEAWARD_SOURCE_DIR) / "tests/sea_scripts";
const std::filesystem::path kPacked = std::filesystem::path(SEAWARD_BINARY_DIR) / "data";

bool packedAssetsBuilt() {
    // Both files must be there; one alone counts as not built.
    return std::filesystem::exists(kPacked / "IMAGES.MVT") &&
           std::filesystem::exists(kPacked / "MORVANTE.TXT");
}

std::string resultLine(float score) {
    // The score is cut to a whole number and gets a leading blank in place of a sign, so this form
    // fits scores of zero and above.
    return sea::resultLine(" " + std::to_string(static_cast<int>(score)) + " ", " 1 ", "-1 ");
}

TEST(SeaVoyage, StoredScriptsPlayToTheHandOver) {
    SCOPED_TRACE(
        "scripts written for other assets or other rules go astray; when the change was meant, "
        "write them anew with seaward-sea-scripts");
    for (const SeaScript& p : kSeaScripts) {
        if (p.packed && !packedAssetsBuilt()) {
            // Missing assets fail the test instead of skipping it, but the loop goes on so that
            // the scripts for the fixture assets are still played.
            ADD_FAILURE() << p.file << ": no packed assets in " << kPacked;
            continue;
        }
        const std::string text = fileBytes(kScripts / p.file);
        const std::optional<VoyageEnd> expected = expectedEnd(text);
        // This ends the whole test, since expected is dereferenced below.
        ASSERT_TRUE(expected) << p.file << " has no \"# expect\" line";
        // An empty path selects the fixture assets. Each script gets a harbour of its own, so no
        // game sees the files another has written.
        const Harbour harbour(p.packed ? kPacked : std::filesystem::path{});
        const Voyage v = sail(harbour, parseKeyScript(text));
        EXPECT_EQ(v.result.outcome, Outcome::HandedOver) << p.file << ": " << v.result.message;
        EXPECT_EQ(v.result.message, harbour.dir().mainProgram().string()) << p.file;
        EXPECT_EQ(v.came.score, expected->score) << p.file;
        EXPECT_EQ(v.came.shipsLeft, expected->shipsLeft) << p.file;
        EXPECT_EQ(v.came.killCount, expected->killCount) << p.file;
        EXPECT_EQ(v.came.reads, expected->reads) << p.file;
        EXPECT_EQ(v.came.losses, expected->losses) << p.file;
        EXPECT_EQ(v.came.lossesOnScenery, expected->lossesOnScenery) << p.file;
        // What each aim means, whatever the script came to.
        if (p.aim == Helm::Aim::RoundTrip) {
            // The list has 14 entries because section 13 is both the start and the end. Sailing
            // right from 13 leads to 1.
            EXPECT_EQ(v.sections, (std::vector<int>{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
                << p.file;
            // The trip ends with Q, which also runs the ship-loss flash, yet losses stays 0: it
            // does not count quitting.
            EXPECT_EQ(v.came.losses, 0) << p.file;
        } else {
            EXPECT_EQ(v.came.losses, 5) << p.file;
        }
        EXPECT_EQ(fileBytes(harbour.dir().file("DATA.TXT")),
                  "VOYAGER\r\n" + resultLine(v.came.score) + kEndOfFile)
            << p.file;
        EXPECT_EQ(fileBytes(harbour.dir().file("CHK.GME")), kCheckFile) << p.file;
    }
}

// What seaward-sea-scripts writes replays to what its "# expect" line says.
TEST(SeaVoyage, AWrittenScriptReplaysToItsExpectation) {
    const SeaScript& job = kSeaScripts[1];  // the fixture's wrecks: short and without the pack
    // The empty script leaves the typing to the helm, which follows the aim given.
    const Voyage played = sail(Harbour({}), {}, job.aim);
    const std::string text = scriptFileText(job, played);
    // The expectation is parsed back from the text and compared with the game just played, so
    // writer and reader of that line must agree before the replay can mean anything.
    ASSERT_EQ(expectedEnd(text), played.came) << text.substr(0, 300);
    // The replay starts in a fresh harbour and gets no aim: the typed keys alone have to repeat
    // the game.
    const Voyage replayed = sail(Harbour({}), parseKeyScript(text));
    EXPECT_EQ(replayed.came, played.came);
    EXPECT_EQ(replayed.result.outcome, Outcome::HandedOver) << replayed.result.message;
}

TEST(SeaVoyage, TheRoundTripRunsHeadlessToTheHandOver) {
    ASSERT_TRUE(packedAssetsBuilt()) << kPacked;
    const Harbour harbour(kPacked);
    // The same voyage now goes through the options and runHeadless instead of sail, which covers
    // the paths and the state file as well.
    Options options;
    options.headless = true;
    options.dataDir = harbour.dir().path();
    options.mainProgram = harbour.dir().mainProgram();
    options.keys = kScripts / "round_trip.keys";
    options.state = harbour.dir().file("state.json");
    const RunReport run = runHeadless(options);
    EXPECT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
    const std::string json = fileBytes(*options.state);
    // Single fields are searched for, so the order of the fields in the file does not matter.
    EXPECT_NE(json.find("\"outcome\":\"handed-over\""), std::string::npos) << json;
    // The -1 shows that the game ended by quitting and not by the loss of the last ship.
    EXPECT_NE(json.find("\"shipsLeft\":-1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"section\":13"), std::string::npos) << json;
    // A score of 0 means that the trip rammed nothing on its way.
    EXPECT_EQ(fileBytes(harbour.dir().file("DATA.TXT")),
              "VOYAGER\r\n" + resultLine(0) + kEndOfFile);
    EXPECT_EQ(fileBytes(harbour.dir().file("CHK.GME")), kCheckFile);
}

}  // namespace
}  // namespace seaward::sea
