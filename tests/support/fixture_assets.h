#pragma once

// Small stand-in assets for tests, and helpers that run the game over them.
//
//   FixtureDir dir;                         // IMAGES.MVT, MORVANTE.TXT, DATA.TXT, MORVANTE
//   dir.setPicture(3, "C2BM0,150R319");     // any record can be replaced
//   FixtureGame fx(dir.path());             // a machine and game for calling single steps
//   startUp(fx.g);
//   FixtureRun run = runFixtureGame(dir.path(), parseKeyScript("5 Q"));  // a whole game
//
// The sprite picture holds plain images at the rectangles of the sprite table that meet
// every probe requirement of the game (see fixtureSpritePage). The section pictures only
// draw a small closed box, in its border colour, around each flood-fill point of the
// section's record, so no fill leaks and the sea stays open water (colour 0).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/common/options.h"
#include "frontend/headless/headless_host.h"
#include "run/run.h"
#include "services/machine.h"
#include "services/screen.h"

namespace seaward::fixture {

inline constexpr int kPictures = 16;
inline constexpr int kRecordBytes = 255;

// The 16 KB page of the fixture IMAGES.MVT.
Page fixtureSpritePage();

// Picture scripts 1 to 16 (index 0 is picture 1), each at most 255 characters.
std::array<std::string, kPictures> fixturePictures();

// A closed box of the given colour, 3 pixels each side of (x, y), clipped to the screen,
// as a picture script that sets its own colour; the pen ends at the top-left corner.
std::string boxAround(int x, int y, int colour);

// The bytes of a 7-byte-header screen image of a whole page (segment 0xB800, offset 0).
std::string screenImageBytes(const Page& page);

// The bytes of a file of 255-byte records, each script blank-padded.
// A script longer than a record throws std::invalid_argument.
std::string recordFileBytes(const std::array<std::string, kPictures>& scripts);

struct FixtureAssets {
    Page spritePage = fixtureSpritePage();
    std::array<std::string, kPictures> pictures = fixturePictures();
    std::string dataText = "\"FIXTURE\"\r\n\x1a";
    // Leave a file out to test what its absence does.
    bool withImages = true, withPictures = true, withData = true, withMainProgram = true;
};

// A fresh temporary directory holding the fixture assets; removed again on destruction.
class FixtureDir {
  public:
    explicit FixtureDir(FixtureAssets assets = {});
    ~FixtureDir();
    FixtureDir(const FixtureDir&) = delete;
    FixtureDir& operator=(const FixtureDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // The stand-in main program: an executable shell script that exits 0.
    std::filesystem::path mainProgram() const { return file("MORVANTE"); }

    // Replaces picture n (1 to 16) and rewrites MORVANTE.TXT.
    void setPicture(int n, const std::string& script);
    void setSpritePage(const Page& page);

    const FixtureAssets& assets() const { return assets_; }

  private:
    void write() const;

    std::filesystem::path path_;
    FixtureAssets assets_;
};

// The options of a headless autopilot run in dir, with the game's files copied into it from
// the assets folder (the golden assets, the packed ones).
Options autopilotOptions(const std::filesystem::path& assets, int campaigns, const FixtureDir& dir);

// A machine over a data directory with a headless host, and a game on it, for tests that
// call single steps. Not copyable: the machine points at the host, the game at the machine.
struct FixtureGame {
    explicit FixtureGame(const std::filesystem::path& dataDir, std::vector<ScriptEvent> script = {},
                         std::optional<std::uint64_t> maxKeyReads = std::nullopt);
    FixtureGame(const FixtureGame&) = delete;
    FixtureGame& operator=(const FixtureGame&) = delete;

    HeadlessHost host;
    Machine m;
    Game g;
};

// True when the rectangle at (x, y) holds exactly the sprite's pixels, as drawing it over
// open water (colour 0) leaves it.
bool showsSprite(const Screen& screen, int x, int y, const Sprite& sprite);

struct RunLimits {
    // The run stops cleanly ("stopped after N readings") before reading N + 1.
    std::uint64_t maxKeyReads = 2000;
    // Hand-overs start this program; nullopt looks MORVANTE up in the data directory.
    // Empty (the default) means the stand-in MORVANTE of the data directory.
    std::optional<std::filesystem::path> mainProgram = std::filesystem::path{};
};

// What a whole in-process run left behind.
struct FixtureRun {
    RunResult result;
    GameState state;
    HeadlessHost host;  // tones, crtWrites and backgrounds as recorded
    Page page;
    int background = 0;
    int crtSync = 0;  // register 2 at the end
    int crtRows = 0;  // register 6 at the end
    std::uint64_t keyReads = 0;
    std::uint64_t nowMicros = 0;
};

// Start-up and the game's activities in turn (runGame) until the run ends.
FixtureRun runFixtureGame(const std::filesystem::path& dataDir,
                          std::vector<ScriptEvent> script = {}, RunLimits limits = {});

}  // namespace seaward::fixture
