// The packed assets against seaward-assets check, and the checker against broken copies and
// against the golden runs' own assets.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "support/fixture_assets.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(SEAWARD_BINARY_DIR) / "tools" / "seaward-assets";
const fs::path kData = fs::path(SEAWARD_BINARY_DIR) / "data";

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun runTool(const std::string& args) {
    ToolRun run;
    const std::string command = "'" + kTool.string() + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A scratch copy of a folder, removed again at the end of the test.
class ScratchCopy {
  public:
    explicit ScratchCopy(const fs::path& from) {
        std::string pattern = (fs::temp_directory_path() / "seaward-assets-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        fs::copy(from, path_, fs::copy_options::recursive);
    }
    ~ScratchCopy() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Picture n of MORVANTE.TXT replaced, blank-padded to its record.
void setPicture(const fs::path& dir, int n, std::string script) {
    std::string bytes = seaward::test::readWholeFile(dir / "MORVANTE.TXT");
    script.resize(255, ' ');
    bytes.replace(static_cast<std::size_t>(n - 1) * 255, 255, script);
    writeBytes(dir / "MORVANTE.TXT", bytes);
}

// One pixel of the sprite picture in IMAGES.MVT, after its 7-byte header.
void setSpritePixel(const fs::path& dir, int x, int y, int colour) {
    std::string bytes = seaward::test::readWholeFile(dir / "IMAGES.MVT");
    const std::size_t at = 7 + static_cast<std::size_t>((y % 2) * 8192 + (y / 2) * 80 + x / 4);
    const int shift = 6 - 2 * (x % 4);
    auto byte = static_cast<unsigned char>(bytes[at]);
    byte = static_cast<unsigned char>((byte & ~(3 << shift)) | (colour << shift));
    bytes[at] = static_cast<char>(byte);
    writeBytes(dir / "IMAGES.MVT", bytes);
}

TEST(AssetsCheck, PackedAssetsMeetEveryRequirement) {
    ASSERT_TRUE(fs::exists(kData / "IMAGES.MVT")) << "the build packs the assets first";
    const ToolRun run = runTool("check --data-dir '" + kData.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> breakIt;
    const char* finding;
};

TEST(AssetsCheck, FindsWhatABrokenAssetBreaks) {
    const BrokenCase cases[] = {
        {"section 1 without its sea bed",
         [](const fs::path& d) { setPicture(d, 1, "C1BM0,31R319"); },
         "section 1: fill 1 at (10,199) leaks into the open sea"},
        {"a ship probe on the wrong colour",
         [](const fs::path& d) { setSpritePixel(d, 10 + 11, 110 + 5, 0); },
         "sprShipRight: pixel (11,5) is colour 0, ship probe 1 needs 3"},
        {"a solid torpedo", [](const fs::path& d) { setSpritePixel(d, 150, 105, 3); },
         "sprDot: pixel (0,0) is colour 3"},
        {"an enemy ship with a cyan beacon on its white outline",
         [](const fs::path& d) { setSpritePixel(d, 98 + 4, 70, 1); },
         "sprEnemyA: its outline is not one colour (pixel (4,0) is 1, (4,1) is 3)"},
        {"a torpedo all of one colour", [](const fs::path& d) { setSpritePixel(d, 151, 106, 3); },
         "sprDot: nothing inside its outline differs from it"},
        {"a picture that keeps its scale",
         [](const fs::path& d) {
             setPicture(d, 8,
                        "S8C1BM0,31R40S4C2BM0,185R40M90,189M96,191M232,191"
                        "M240,189M280,185R39S8");
         },
         "picture 8: ends with S8 A0"},
        {"a picture that takes its colour from the last one",
         [](const fs::path& d) { setPicture(d, 15, "BM0,30R319"); },
         "picture 15: draws differently after"},
        {"a cavern without walls",
         [](const fs::path& d) { setPicture(d, 16, "C1BM0,12R319BM0,12D170R319"); },
         "cavern: no wall stops the diver"},
        {"an enemy ship buried in the sea bed",
         [](const fs::path& d) {
             setPicture(d, 8,
                        "C1BM0,31R319C2BM0,185R40M90,160M125,160M125,191M232,191M240,189"
                        "M280,185R39");
         },
         "section 8: enemy 1 at (100,178) cannot be rammed"},
    };
    // Each check follows the ship over the whole sea; the cases run side by side.
    std::vector<std::future<ToolRun>> runs;
    for (const BrokenCase& c : cases)
        runs.push_back(std::async(std::launch::async, [&c] {
            const ScratchCopy dir(kData);
            c.breakIt(dir.path());
            return runTool("check --data-dir '" + dir.path().string() + "'");
        }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const ToolRun run = runs[i].get();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(cases[i].finding), std::string::npos) << run.output;
    }
}

// Today's sections 5 and 6, as the golden runs' own assets hold them: once the first enemy
// of 6 is sunk, a ship leaving 6 west just under where its hull was arrives on the ledge of 5.
TEST(AssetsCheck, FindsTheTrapASunkEnemyOpensAtAnEdge) {
    const std::string trap =
        "section 6: leaving west at heights 103-104 (sunk in section 6: enemy 1, in section 5: "
        "none) arrives on something in section 5 and is lost at once\n";
    const fs::path golden = fs::path(SEAWARD_TEST_DATA_DIR) / "golden-assets";
    const ToolRun old = runTool("check --data-dir '" + golden.string() + "'");
    EXPECT_EQ(old.exitCode, 1);
    std::string seaFindings;
    for (std::size_t at = 0; at < old.output.size();) {
        const std::size_t end = old.output.find('\n', at);
        const std::string line = old.output.substr(at, end - at + 1);
        // Its thin walls are another check's.
        if (line.rfind("section ", 0) == 0 && line.find("passes through") == std::string::npos)
            seaFindings += line;
        at = end == std::string::npos ? old.output.size() : end + 1;
    }
    EXPECT_EQ(seaFindings, trap) << old.output;

    // The game's own sea with those two pictures put back.
    const ScratchCopy dir(kData);
    const std::string before = seaward::test::readWholeFile(golden / "MORVANTE.TXT");
    for (const int n : {5, 6})
        setPicture(dir.path(), n, before.substr(static_cast<std::size_t>(n - 1) * 255, 255));
    const ToolRun restored = runTool("check --data-dir '" + dir.path().string() + "'");
    EXPECT_EQ(restored.exitCode, 1);
    EXPECT_NE(restored.output.find(trap), std::string::npos) << restored.output;
}

// On the fixture's open sea: a ledge at the east edge of 5, and over the first enemy of 6 a
// wall that lets no ship ram it. Only a bomb can sink it, and then the heights its hull
// blocked at the west edge of 6 lead onto the ledge.
TEST(AssetsCheck, FindsATrapOnlyABombOpens) {
    seaward::fixture::FixtureDir dir;
    const auto& pictures = dir.assets().pictures;
    std::string ledge = "C3";
    for (int y = 112; y <= 118; ++y) ledge += "BM280," + std::to_string(y) + "R39";
    dir.setPicture(5, pictures[4] + ledge);
    // Every row from 100 to 106 and every other row above: no probe slips between.
    std::string wall = "C3";
    for (int y = 88; y <= 106; ++y)
        if (y >= 100 || y % 2 == 0) wall += "BM0," + std::to_string(y) + "R60";
    dir.setPicture(6, pictures[5] + wall);
    const ToolRun run = runTool("check --data-dir '" + dir.path().string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    for (const char* finding :
         {"section 6: enemy 1 at (20,102) cannot be rammed",
          "section 6: leaving west at heights 103-104, 106 (sunk in section 6: enemy 1, in "
          "section 5: none) arrives on something in section 5 and is lost at once"})
        EXPECT_NE(run.output.find(finding), std::string::npos) << finding << "\n" << run.output;
}

// Faults no probe looks at, planted on the fixture's open sea and in a cavern whose only way
// west is the door of bar 6: each check finds its own.
struct PlantedCase {
    const char* name;
    int picture;
    std::string script;  // drawn after the fixture's own picture
    std::vector<const char*> findings;
};

// The cavern: a rock band on top, a wall at x 240-250 whose door (rows 95-120) bar 6 closes,
// and from the band down the west side, along the floor and into the wall's foot, one rock
// the fill colours. shoulder: the wall's foot reaches east over the door's rows 104-120, so
// the door stays open above, too low for the diver.
std::string doorCavern(bool shoulder) {
    return std::string("C1BM0,0R319D199L319U199BM3,12R237D82R10U82R69BM3,12D184R237U75R10") +
           (shoulder ? "U17R8D92R61" : "D75R69");
}

TEST(AssetsCheck, FindsWhatNoProbeLooksAt) {
    const PlantedCase cases[] = {
        {"a line one pixel thin in section 13",
         13,
         "C3BM201,32D16",
         {"section 13: the ship passes through the scenery at (201,32)-(201,48)"}},
        {"a pillar in the column the ship sinks in",
         13,
         "C3BM145,60R20D127L20U127BM146,61R18D125L18U125BM147,62R16D123L16U123",
         {"section 13: the sinking ship, from height ", "meets the scenery at (145,60)-(165,187)"}},
        {"a block on the diver's rise",
         13,
         "C2BM229,100R12BM229,101R12BM229,102R12",
         {"section 13: the rising diver, x 227 from height 156 to 30, meets the scenery at "
          "(229,100)-(241,102)"}},
        {"a wall that closes the door of bar 6 at its lower heights",
         16,
         "",
         {"cavern: the diver cannot reach the zone of target 1 at (180,175)",
          "cavern: the diver cannot reach the zone of target 5 at (160,77)"}},
    };
    std::vector<std::future<ToolRun>> runs;
    for (const PlantedCase& c : cases)
        runs.push_back(std::async(std::launch::async, [&c] {
            seaward::fixture::FixtureDir dir;
            dir.setPicture(
                c.picture,
                c.picture == 16
                    ? doorCavern(true)
                    : dir.assets().pictures[static_cast<std::size_t>(c.picture - 1)] + c.script);
            return runTool("check --data-dir '" + dir.path().string() + "'");
        }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const ToolRun run = runs[i].get();
        EXPECT_EQ(run.exitCode, 1);
        for (const char* finding : cases[i].findings)
            EXPECT_NE(run.output.find(finding), std::string::npos) << finding << "\n" << run.output;
    }
}

// The same fixture without the plants: nothing of the above is found, and the diver gets
// through the door with the bar opening and closing as in play.
TEST(AssetsCheck, FindsNoneOfThatOnTheFixtureWithoutThePlants) {
    seaward::fixture::FixtureDir dir;
    dir.setPicture(16, doorCavern(false));
    const ToolRun run = runTool("check --data-dir '" + dir.path().string() + "'");
    for (const char* finding : {"the scenery at (201,32)", "the sinking ship", "the rising diver",
                                "only with every bar open", "cannot reach the zone"})
        EXPECT_EQ(run.output.find(finding), std::string::npos) << finding << "\n" << run.output;
}

TEST(AssetsPack, ATooLongPictureFailsWithItsNumberAndLength) {
    const ScratchCopy src(fs::path(SEAWARD_SOURCE_DIR) / "assets");
    writeBytes(src.path() / "pictures" / "05-cannon-cove.draw",
               "# too much\nC1 " + std::string(300, 'R') + "\n");
    const ScratchCopy out(src.path() / "sprites");  // any scratch folder will do
    const ToolRun run =
        runTool("pack --src '" + src.path().string() + "' --out '" + out.path().string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("picture 5 (05-cannon-cove.draw) is 302 characters long"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(out.path() / "MORVANTE.TXT"));
}

}  // namespace
