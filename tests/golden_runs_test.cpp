// The golden runs (a whole campaign, and a short game that loses every ship): each key script
// played headless on the golden runs' own assets must give the golden trace line for line,
// the golden tone log call for call, the same end state, page and hand-over files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "frontend/common/trace.h"
#include "frontend/headless/headless_run.h"
#include "support/fixture_assets.h"
#include "support/golden_data.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Replays saved key scripts in the test's own process and compares everything the game leaves with
// the files of a golden folder. Text files are cut into lines and compared by helpers that return
// an empty string for agreement or a description of the first difference, so a failure says where
// the run went astray. The end state is turned into text under the golden file's names and
// compared value by value. The page and the hand-over files come last.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Each separator closes a part, even an empty one, so two in a row give an empty string
    // between them. The separator must not be empty: it would be found at the same place for ever.
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    // What follows the last separator is added even when empty, so the result has at least one
    // part.
    parts.push_back(text.substr(from));
    return parts;
}

// The lines of a trace or state file: CR LF after each, 0x1A at the end.
std::vector<std::string> fileLines(const std::string& bytes, const std::string& what) {
    // The size is tested first because size() - 3 would wrap round on a shorter text and substr
    // would throw. EXPECT is used since ASSERT cannot return from a function that gives a value.
    EXPECT_TRUE(bytes.size() >= 3 && bytes.substr(bytes.size() - 3) == "\r\n\x1a")
        << what << " does not end in CR LF and 0x1A";
    // "a\r\nb\r\n\x1a" splits into "a", "b" and "\x1a", and dropping the last leaves the two
    // lines.
    std::vector<std::string> lines = split(bytes, "\r\n");
    lines.pop_back();  // the 0x1A after the last line end
    return lines;
}

// Empty when the traces agree; otherwise the first reading and field that differ.
std::string firstTraceDifference(const std::vector<std::string>& ours,
                                 const std::vector<std::string>& golden) {
    // Runs only over the readings both traces have; a trace that merely stops early is caught by
    // the size check after the loop.
    for (std::size_t i = 0; i < std::min(ours.size(), golden.size()); ++i) {
        if (ours[i] == golden[i]) continue;
        const auto a = split(ours[i], " "), b = split(golden[i], " ");
        std::ostringstream why;
        why << "reading " << i + 1 << ": ";
        // Going to the longer of the two lines lets a value missing on either side be reported.
        // Values are compared as text, so a different spelling of the same number counts as a
        // difference.
        for (std::size_t f = 0; f < std::max(a.size(), b.size()); ++f) {
            const std::string x = f < a.size() ? a[f] : "(missing)";
            const std::string y = f < b.size() ? b[f] : "(missing)";
            if (x == y) continue;
            // With "5 10 3" against "5 12 3" the second field is named, with 10 as ours and 12 as
            // golden. Values beyond the known fields have no name to show.
            why << (f < kTraceFields.size() ? kTraceFields[f] : "an extra value") << " is " << x
                << ", the golden trace has " << y;
            break;
        }
        why << "\n  ours:   " << ours[i] << "\n  golden: " << golden[i];
        return why.str();
    }
    if (ours.size() != golden.size())
        return "the trace has " + std::to_string(ours.size()) + " readings, the golden trace " +
               std::to_string(golden.size());
    return {};
}

// Empty when the tone logs agree; otherwise the first call that differs.
std::string firstToneDifference(const std::vector<std::string>& ours,
                                const std::vector<std::string>& golden) {
    // Works as the trace comparison does, but shows the whole line, since a call holds only three
    // values.
    for (std::size_t i = 0; i < std::min(ours.size(), golden.size()); ++i) {
        if (ours[i] == golden[i]) continue;
        return "call " + std::to_string(i + 1) + " (readings, Hz, units)\n  ours:   " + ours[i] +
               "\n  golden: " + golden[i];
    }
    if (ours.size() != golden.size())
        return "the log has " + std::to_string(ours.size()) + " calls, the golden log " +
               std::to_string(golden.size());
    return {};
}

// The end state under the names of the golden STATE.TXT.
std::map<std::string, std::string> endState(const RunReport& run) {
    const GameState& s = run.state;
    // Every number passes through float and the trace's own formatting, because the golden file is
    // compared as text and flags, counts and positions must be spelt alike.
    const auto n = [](auto v) { return traceNumber(static_cast<float>(v)); };
    std::string enemyDown;
    // One digit per ship, section by section, both counted from 1. Only the value 1 gives '1';
    // anything else gives '0'.
    for (int section = 1; section <= 13; ++section)
        for (int k = 1; k <= kShipsPerSection; ++k) enemyDown += s.enemyDown[slot(section, k)] == 1 ? '1' : '0';
    return {{"score", n(s.score)},
            {"shipsLeft", n(s.shipsLeft)},
            {"section", n(s.section)},
            {"shipX", n(s.shipX)},
            {"shipY", n(s.shipY)},
            {"killCount", n(s.killCount)},
            {"level", n(s.level)},
            {"caveSection", n(s.caveSection)},
            {"keyReads", n(run.keyReads)},
            {"outcome", outcomeName(run.result.outcome)},
            {"facingLeft", n(s.facingLeft)},
            {"shipSpeed", n(s.shipSpeed)},
            {"inCave", n(s.inCave)},
            {"shipLost", n(s.shipLost)},
            {"caveTargetHit", n(s.caveTargetHit)},
            {"torpedoActive", n(s.torpedoActive)},
            {"bombActive", n(s.bombActive)},
            {"enemyShotActive", n(s.enemyShotActive)},
            {"flyerActive", n(s.flyerActive)},
            {"eruptionActive", n(s.eruptionActive)},
            {"enemyFrame", n(s.enemyFrame)},
            {"rulerBlink", n(s.rulerBlink)},
            {"crtReg2", n(run.crtSync)},
            {"crtReg6", n(run.crtRows)},
            {"background", n(run.background)},
            {"enemyDown", enemyDown}};
}

// The golden DATA.TXT was written with the name's quotes lost, so that the next game would
// read "CAPTAIN" alone; the game now keeps them. Every other byte is the golden one.
std::string withNameQuoted(std::string goldenData) {
    // rfind from position 0 looks at the start alone. The name is 13 characters long, so
    // substr(13) begins at its CR LF and the rest of the file is kept as it is.
    EXPECT_EQ(goldenData.rfind("CAPTAIN, RET.\r\n", 0), 0u);
    return "\"CAPTAIN, RET.\"" + goldenData.substr(13);
}

// The parameter is the name of a folder under the golden directory.
class GoldenRun : public testing::TestWithParam<const char*> {};

TEST_P(GoldenRun, ReplaysExactly) {
    const std::string mismatch = golden::assetsMismatch();
    // Stops here on a mismatch, since with other assets the comparisons below would differ without
    // saying anything about the game.
    ASSERT_TRUE(mismatch.empty()) << mismatch;
    const fs::path golden = golden::goldenDir() / GetParam();

    fixture::FixtureDir dir;
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(golden::goldenAssetsDir() / name, dir.file(name),
                      fs::copy_options::overwrite_existing);
    // The game rewrites DATA.TXT, so it works on a copy and the golden folder stays as it was.
    fs::copy_file(golden / "DATA-BEFORE.TXT", dir.file("DATA.TXT"),
                  fs::copy_options::overwrite_existing);
    Options options;
    options.headless = true;
    options.dataDir = dir.path();
    options.mainProgram = dir.mainProgram();
    options.keys = golden / "keys.txt";
    options.trace = dir.file("TRACE.TXT");
    options.tones = dir.file("TONES.TXT");
    const RunReport run = runHeadless(options);
    // Does not stop the test: if the game ended otherwise, the first trace difference below is the
    // best clue to why.
    EXPECT_EQ(run.result.outcome, Outcome::HandedOver) << run.result.message;

    const std::string trace =
        firstTraceDifference(fileLines(golden::readBytes(dir.file("TRACE.TXT")), "the trace"),
                             fileLines(golden::readBytes(golden / "TRACE.TXT"), "TRACE.TXT"));
    EXPECT_TRUE(trace.empty()) << "the trace differs from the golden trace at " << trace;
    const std::string tones =
        firstToneDifference(fileLines(golden::readBytes(dir.file("TONES.TXT")), "the tone log"),
                            fileLines(golden::readBytes(golden / "TONES.TXT"), "TONES.TXT"));
    EXPECT_TRUE(tones.empty()) << "the tone log differs from the golden log at " << tones;
    EXPECT_EQ(golden::readBytes(dir.file("TONES.TXT")), golden::readBytes(golden / "TONES.TXT"))
        << "the tone log, byte for byte";

    const std::map<std::string, std::string> ours = endState(run);
    // The golden file leads the loop, so a name it has and endState lacks is a failure, while an
    // extra name in endState passes unnoticed.
    for (const std::string& line :
         fileLines(golden::readBytes(golden / "STATE.TXT"), "STATE.TXT")) {
        const std::size_t blank = line.find(' ');
        // "section 3" gives the name "section" and the value "3"; only the first blank divides
        // them.
        const std::string name = line.substr(0, blank), value = line.substr(blank + 1);
        const auto it = ours.find(name);
        if (it == ours.end()) {
            ADD_FAILURE() << "the golden state has " << name << ", which the test does not know";
            continue;
        }
        EXPECT_EQ(it->second, value) << "end state: " << name;
    }

    const std::string page = golden::firstPixelDifference(
        run.page, golden::readPage(golden / "PAGE.BIN"), {{25, 1, 40}});
    EXPECT_TRUE(page.empty()) << "the page at the end differs from PAGE.BIN: " << page;
    EXPECT_EQ(golden::readBytes(dir.file("DATA.TXT")),
              withNameQuoted(golden::readBytes(golden / "DATA.TXT")))
        << "the hand-over file DATA.TXT";
    EXPECT_EQ(golden::readBytes(dir.file("CHK.GME")), golden::readBytes(golden / "CHK.GME"))
        << "the hand-over file CHK.GME";
}

// A new run needs a folder with keys.txt, DATA-BEFORE.TXT and the six golden results read above,
// and its DATA.TXT must begin with the name that withNameQuoted expects.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenRun, testing::Values("campaign-1", "losses-1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest allows no hyphen in a test name, so "campaign-1" becomes
                             // "campaign1". Each folder name must hold exactly one: with none,
                             // erase would throw, and a second would stay in the name.
                             name.erase(name.find('-'), 1);
                             return name;
                         });

}  // namespace
}  // namespace seaward
