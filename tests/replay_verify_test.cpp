// A replay names the assets it was played on and claims what it reached; --verify plays it
// again and says whether the claim holds.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "frontend/common/replay_header.h"
#include "frontend/headless/headless_run.h"
#include "frontend/headless/verify_run.h"
#include "support/built.h"
#include "support/fixture_assets.h"
#include "support/golden_data.h"
#include "support/run_command.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Two different runs of 64 lowercase hex digits, the form of a SHA-256 digest, so a swap of the
// two files' digests would show.
const std::string kImages(64, 'a'), kPictures(64, 'b');

TEST(ReplayHeader, ReadsBackWhatItWritesAndPassesForCommentsOfAKeyScript) {
    const ReplayHeader header{"0.1.0", kImages, kPictures, {"handed-over", 4100, 1, 0, 2690}};
    // A comment before the version line is passed over, so a header need not open the text.
    const std::string text = "# played somewhere\n" + formatReplayHeader(header) + "1 2\n5 Q\n";
    EXPECT_EQ(parseReplayHeader(text), header);
    // Two entries, for 1 2 and 5 Q: to parseKeyScript the header's lines are comments and count
    // for nothing.
    EXPECT_EQ(parseKeyScript(text).size(), 2u);
    // The digests are swapped and the four numbers all differ, so a field read back into another's
    // place breaks the comparison.
    const ReplayHeader stopped{"0.2", kPictures, kImages, {"stopped", 0, 3, 5, 7}};
    EXPECT_EQ(parseReplayHeader(formatReplayHeader(stopped)), stopped);
    // A plain key script claims nothing; what follows the first key is no header.
    EXPECT_EQ(parseReplayHeader("# keys\n1 2\n" + formatReplayHeader(header)), std::nullopt);
}

TEST(ReplayHeader, RefusesAHeaderThatLacksALineOrHoldsAMalformedOne) {
    // These four lines together make a complete header. Each case leaves out, repeats or damages
    // one of them, or adds a line for a file that is no asset of a replay, and names a part of the
    // message that must follow.
    const std::string version = "# replay of seaward 0.1.0\n";
    const std::string images = "# asset IMAGES.MVT sha256 " + kImages + "\n";
    const std::string pictures = "# asset MORVANTE.TXT sha256 " + kPictures + "\n";
    const std::string claim = "# claim handed-over score 100 level 1 cave 0 readings 9\n";
    const struct Case {
        std::string text, why;
    } cases[] = {
        {images + pictures + claim, "no version line"},
        {version + images + claim, "lacks the digest"},
        {version + images + pictures, "no claim"},
        {version + images + pictures + claim + claim, "second claim"},
        {version + images + images + pictures + claim, "second IMAGES.MVT"},
        {version + "# asset IMAGES.MVT sha256 " + kImages.substr(1) + "\n" + pictures + claim,
         "malformed asset"},
        {version + "# asset IMAGES.MVT sha256 " + std::string(64, 'A') + "\n" + pictures + claim,
         "malformed asset"},
        {version + images + pictures + "# asset DATA.TXT sha256 " + kImages + "\n" + claim,
         "does not read: DATA.TXT"},
        {version + images + pictures + "# claim won score 100 level 1 cave 0 readings 9\n",
         "malformed claim"},
        {version + images + pictures + "# claim stopped score 1e2 level 1 cave 0 readings 9\n",
         "malformed claim"},
        {version + images + pictures + "# claim stopped score 100 level 1 cave 0\n",
         "malformed claim"},
        {"# replay of seaward 0.1 extra\n" + images + pictures + claim, "malformed version"},
    };
    for (const Case& c : cases) {
        // A text with no header gives nullopt in the test above, but a header that is there in
        // part must throw, so a caller can tell a plain key script from a damaged replay.
        try {
            parseReplayHeader(c.text);
            ADD_FAILURE() << "accepted:\n" << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what() << " for\n"
                                                                            << c.text;
        }
    }
}

// The golden campaign with a header made of the golden files alone: the digests the runs
// were made on and the result the other implementation reached.
std::string goldenReplay(long long scoreRaise = 0, const std::string& run = "campaign-1") {
    // The digest file is read as pairs of digest and name, IMAGES.MVT first; the names are read
    // only to step over them, so the order of the lines matters.
    std::istringstream digests(golden::readBytes(golden::goldenDir() / "assets.sha256"));
    std::string images, pictures, name;
    digests >> images >> name >> pictures >> name;
    std::istringstream state(golden::readBytes(golden::goldenDir() / run / "STATE.TXT"));
    ReplayClaim claim;
    // STATE.TXT is read as key and value words until a pair fails to read. Keys not listed here
    // are skipped, and a key that is missing leaves its field as it was.
    for (std::string key, value; state >> key >> value;) {
        // The raise goes into the claim alone and the keys stay as they were: with 100, the
        // campaign claims 4200 where playing it reaches 4100.
        if (key == "score") claim.score = std::stoll(value) + scoreRaise;
        if (key == "level") claim.level = std::stoi(value);
        if (key == "caveSection") claim.caveSection = std::stoi(value);
        if (key == "keyReads") claim.keyReads = std::stoull(value);
        if (key == "outcome") claim.outcome = value;
    }
    return formatReplayHeader({"golden", images, pictures, claim}) +
           golden::readBytes(golden::goldenDir() / run / "keys.txt");
}

// The replay with the key of one reading changed.
std::string withKey(std::string replay, const std::string& line, const std::string& now) {
    // The newlines on both sides make it a whole line, so 1 2 is not found inside 11 2 or 1 20.
    // The match starts at the newline before it, hence the at + 1 below.
    const auto at = replay.find("\n" + line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    return replay.replace(at + 1, line.size(), now);
}

struct Checked {
    Verification v;
    std::string text;
};

// Writes the replay to one file of the folder, emptied and used again by the next check, and
// verifies that. The stream is a temporary, closed before verifyReplay opens the file.
Checked check(const test::TempFolder& dir, const std::string& replay, const fs::path& assets) {
    const fs::path file = dir / "game.keys";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << replay;
    return {verifyReplay(file, assets), replay};
}

TEST(VerifyReplay, TheGoldenCampaignHoldsAndEachSlipInItIsCaught) {
    // Without the right golden assets the cases below would fail for the assets and say nothing
    // about the keys or claims, so the test stops here.
    ASSERT_EQ(golden::assetsMismatch(), "");
    test::TempFolder dir("seaward-verify");
    const fs::path assets = golden::goldenAssetsDir();
    const Checked holds = check(dir, goldenReplay(), assets);
    EXPECT_EQ(holds.v.exitStatus, 0) << holds.v.json;
    EXPECT_NE(holds.v.json.find("\"matches\":true,\"result\":{\"outcome\":\"handed-over\","
                                "\"score\":4100,\"level\":1,\"caveSection\":0,\"keyReads\":2690}"),
              std::string::npos)
        << holds.v.json;
    EXPECT_EQ(holds.v.json.find('\n'), std::string::npos);

    fixture::FixtureDir other;
    // The golden sprites beside another picture file.
    test::TempFolder mixed("seaward-verify-mixed");
    // One golden file and one from the fixture: the first digest agrees, so the mismatch can only
    // be found in the second.
    fs::copy_file(assets / "IMAGES.MVT", mixed / "IMAGES.MVT");
    fs::copy_file(other.file("MORVANTE.TXT"), mixed / "MORVANTE.TXT");
    // Status 1 means the replay was played and its claim does not hold; status 2 means it could
    // not be judged, for other or missing assets, a header missing or damaged, or a key line that
    // does not parse. The key at reading 2690 is the Q that ends the campaign, so with a 2 there
    // the run ends as stopped, while a Q at reading 1 ends it after one reading.
    const struct Case {
        const char* what;
        std::string replay;
        fs::path assets;
        int status;
        std::string said;
    } cases[] = {
        {"a claim raised by 100", goldenReplay(100), assets, 1, "\"score\":4200"},
        {"a claim lowered by 100", goldenReplay(-100), assets, 1, "\"score\":4000"},
        {"the last key changed", withKey(goldenReplay(), "2690 Q", "2690 2"), assets, 1,
         "\"outcome\":\"stopped\""},
        {"a key in the cavern changed", withKey(goldenReplay(), "2400 4", "2400 6"), assets, 1,
         "\"matches\":false"},
        {"giving up at once", withKey(goldenReplay(), "1 2", "1 Q"), assets, 1, "\"keyReads\":1}"},
        {"the game's own assets", goldenReplay(), fs::path(SEAWARD_BINARY_DIR) / "data", 2,
         "was played on other assets: its IMAGES.MVT has sha256 041392eda470"},
        {"other assets", goldenReplay(), other.path(), 2, "was played on other assets"},
        {"other pictures", goldenReplay(), mixed.path(), 2,
         "its MORVANTE.TXT has sha256 660b930966dd"},
        {"no assets", goldenReplay(), dir / "nowhere", 2, "File not found"},
        {"no header", golden::readBytes(golden::goldenDir() / "campaign-1" / "keys.txt"), assets, 2,
         "has no replay header"},
        {"a damaged header",
         withKey(goldenReplay(), "# claim handed-over score 4100 level 1 cave 0 readings 2690",
                 "# claim handed-over score 4100"),
         assets, 2, "malformed claim"},
        {"a damaged key line", withKey(goldenReplay(), "1000 2", "1000 six"), assets, 2,
         "key script line"},
    };
    for (const Case& c : cases) {
        const Checked got = check(dir, c.replay, c.assets);
        EXPECT_EQ(got.v.exitStatus, c.status) << c.what << ": " << got.v.json;
        EXPECT_NE(got.v.json.find(c.said), std::string::npos) << c.what << ": " << got.v.json;
        // A problem is given exactly when the status is 2; a claim that fails is a result and not
        // a problem.
        EXPECT_EQ(got.v.problem.empty(), c.status != 2) << c.what << ": " << got.v.problem;
    }
}

// Every golden run verifies against the result the other implementation reached; one key
// changed or a claim raised by 100 each fail with status 1, other assets with status 2.
TEST(VerifyReplay, EveryGoldenRunHoldsAndFailsWhenSlipped) {
    ASSERT_EQ(golden::assetsMismatch(), "");
    test::TempFolder dir("seaward-verify-all");
    fixture::FixtureDir other;
    // For each run, a key line it reads and the same reading with another key.
    const std::map<std::string, std::pair<std::string, std::string>> changed = {
        {"campaign-1", {"1000 2", "1000 8"}},
        {"losses-1", {"150 4", "150 6"}},
    };
    int runs = 0;
    for (const auto& e : fs::directory_iterator(golden::goldenDir())) {
        // Entries without a keys.txt, such as assets.sha256, are not runs.
        if (!fs::exists(e.path() / "keys.txt")) continue;
        const std::string run = e.path().filename().string();
        ++runs;
        // A golden run with no entry in changed fails here and is not passed over, and at() below
        // can rely on finding it.
        ASSERT_TRUE(changed.count(run)) << run << " has no key to change";
        const auto& [line, now] = changed.at(run);
        const struct Case {
            const char* what;
            std::string replay;
            fs::path assets;
            int status;
            const char* said;
        } cases[] = {
            {"as played", goldenReplay(0, run), golden::goldenAssetsDir(), 0, "\"matches\":true"},
            {"a claim raised by 100", goldenReplay(100, run), golden::goldenAssetsDir(), 1,
             "\"matches\":false"},
            {"one key changed", withKey(goldenReplay(0, run), line, now), golden::goldenAssetsDir(),
             1, "\"matches\":false"},
            {"other assets", goldenReplay(0, run), other.path(), 2, "was played on other assets"},
        };
        for (const Case& c : cases) {
            const Checked got = check(dir, c.replay, c.assets);
            EXPECT_EQ(got.v.exitStatus, c.status) << run << ", " << c.what << ": " << got.v.json;
            EXPECT_NE(got.v.json.find(c.said), std::string::npos)
                << run << ", " << c.what << ": " << got.v.json;
        }
    }
    // Guards against a golden folder with no runs in it, where the loop would check nothing and
    // pass.
    EXPECT_GE(runs, 2);
}

// Every recorded autopilot game, on the golden assets and on the game's own, verifies.
TEST(VerifyReplay, RecordedAutopilotGamesHoldOnTheAssetsTheyWerePlayedOn) {
    for (const fs::path& assets :
         {golden::goldenAssetsDir(), fs::path(SEAWARD_BINARY_DIR) / "data"}) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers slow every step several times over: one campaign proves the same.
        const std::vector<int> counts{1};
#else
        const std::vector<int> counts{1, 2};
#endif
        for (const int campaigns : counts) {
            fixture::FixtureDir dir;
            Options options = fixture::autopilotOptions(assets, campaigns, dir);
            options.record = dir.file("autopilot.keys");
            const RunReport run = runHeadless(options);
            ASSERT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;
            const Verification v = verifyReplay(*options.record, assets);
            EXPECT_EQ(v.exitStatus, 0) << assets << " " << campaigns << ": " << v.json;
            // The state's score is rounded to a whole number before it is compared. The comma
            // after it matters: without it a score of 410 would also be found in 4100.
            EXPECT_NE(v.json.find("\"score\":" + std::to_string(std::llround(run.state.score)) +
                                  ",\"level\":" + std::to_string(run.state.level)),
                      std::string::npos)
                << v.json;
        }
    }
}

// A headless run in the folder of the keys given, recorded beside them as NAME.keys.
Options recordingRun(const fixture::FixtureDir& dir, const std::string& name,
                     const std::string& script) {
    // The keys given and the keys recorded get different extensions, so the record does not
    // overwrite its own input.
    const fs::path keys = dir.file(name + ".txt");
    std::ofstream(keys) << script;
    Options options;
    options.headless = true;
    options.dataDir = dir.path();
    options.keys = keys;
    options.record = dir.file(name + ".keys");
    return options;
}

// A run cut short claims where it stopped, and verifies there.
TEST(VerifyReplay, ARunCutShortClaimsItsStop) {
    fixture::FixtureDir dir;
    // The run stops at 30 readings, so the keys at 3 and 9 are played and the one at 40 is not
    // reached.
    Options options = recordingRun(dir, "cut", "3 6\n9 space\n40 2\n");
    options.maxReads = 30;
    runHeadless(options);
    const std::string recorded = test::readWholeFile(*options.record);
    EXPECT_NE(recorded.find("# claim stopped score 0 level 1 cave -1 readings 30\n"),
              std::string::npos)
        << recorded;
    // Verifying has to stop at the claimed reading as well; a replay played on past 30 would count
    // more readings than the claim.
    EXPECT_EQ(verifyReplay(*options.record, dir.path()).exitStatus, 0);
}

// A run that a failing folder ended (here: no DATA.TXT to hand over through) still records
// its keys, but claims nothing that another folder would contradict.
TEST(VerifyReplay, ARunEndedByItsFolderClaimsNothing) {
    fixture::FixtureDir dir;
    fs::remove(dir.path() / "DATA.TXT");
    const Options options = recordingRun(dir, "given-up", "5 Q\n");
    const RunReport run = runHeadless(options);
    ASSERT_EQ(run.result.outcome, Outcome::Error) << run.result.message;
    const std::string recorded = test::readWholeFile(*options.record);
    EXPECT_EQ(recorded.find("# claim"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("5 Q\n"), std::string::npos) << recorded;
    // With no claim to hold against the result the status is 2, not the 1 of a claim that fails.
    EXPECT_EQ(verifyReplay(*options.record, dir.path()).exitStatus, 2);
}

// The program prints one JSON line and exits with the status; nothing is written beside.
TEST(VerifyReplay, TheProgramSaysItInOneLineAndItsStatus) {
    const fs::path game = fs::path(SEAWARD_BINARY_DIR) / "seaward";
    ASSERT_BUILT(game);
    test::TempFolder dir("seaward-verify-cli");
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(golden::goldenAssetsDir() / name, dir / name);
    std::ofstream(dir / "holds.keys") << goldenReplay();
    std::ofstream(dir / "raised.keys") << goldenReplay(100);
    std::ofstream(dir / "plain.keys") << "1 Q\n";
    const struct Case {
        const char* args;
        int status;
        const char* out;
    } cases[] = {
        {"--verify holds.keys", 0, "\"matches\":true"},
        {"--verify raised.keys --data-dir .", 1, "\"matches\":false"},
        {"--verify plain.keys", 2, "has no replay header"},
        {"--verify holds.keys --keys plain.keys", 2, ""},
    };
    for (const Case& c : cases) {
        // The commands run inside the folder, so the file names are relative. The first case gives
        // no --data-dir and still has to hold, which needs the golden files of the current folder:
        // the game's own assets have other digests and would give 2. Error output is dropped, and
        // only what goes to standard output is captured.
        const std::string command = "cd '" + dir.path().string() + "' && '" + game.string() + "' " +
                                    c.args + " 2>/dev/null";
        const test::CommandRun ran = test::runCommand(command);
        const std::string& out = ran.out;
        EXPECT_EQ(ran.status, c.status) << c.args << ": " << out;
        EXPECT_NE(out.find(c.out), std::string::npos) << c.args << ": " << out;
        // The last case, --verify together with --keys, expects an empty text, which find matches
        // in any output, so only its status counts; it is left out of the newline check. For the
        // others the first newline must be the last character, which makes it one line.
        if (c.status != 2 || *c.out) {
            EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
        }
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // The two assets and the three key files make five.
    EXPECT_EQ(names.size(), 5u) << "the folder gained a file";
}

}  // namespace
}  // namespace seaward
