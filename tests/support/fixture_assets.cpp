#include "support/fixture_assets.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace seaward::fixture {
namespace {

// Plain pixel writes, so the fixture does not depend on the drawing services it tests.
void box(Screen& s, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) s.setPixel(x, y, colour);
}

// A ship image whose hull covers probes 1 to 5 and leaves probes 6 and 7 open, given the
// top-left corner (x, y) at which the probes' origin falls inside the sprite rectangle.
void shipImage(Screen& s, int x, int y) {
    box(s, x + 9, y + 8, x + 25, y + 10, 3);  // hull: probes 2, 3, 4
    box(s, x + 11, y + 4, x + 23, y + 7, 3);  // deck house: probes 1, 5
    box(s, x + 16, y + 1, x + 17, y + 3, 2);  // funnel
}

void enemyImage(Screen& s, int x, int y, int flagRow) {
    box(s, x, y + 8, x + 9, y + 12, 2);                     // hull
    box(s, x + 4, y + 1, x + 4, y + 7, 3);                  // mast
    box(s, x + 5, y + flagRow, x + 7, y + flagRow + 2, 1);  // flag, lower in each look
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path makeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "seaward-fixture-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
    return pattern;
}

}  // namespace

Page fixtureSpritePage() {
    Screen s;
    // sprSceneryLarge (70,115)-(145,185): a rock with a peak.
    box(s, 70, 150, 145, 185, 1);
    box(s, 95, 125, 120, 149, 1);
    // sprMarker (80,100)-(85,108): a pole with a flag.
    box(s, 80, 100, 80, 108, 3);
    box(s, 81, 100, 85, 103, 2);
    // sprSection5Object (215,96)-(237,104).
    box(s, 215, 99, 237, 104, 3);
    // sprFlyerA, B, C (9 x 9 at y 90): a plus, a cross, a ring.
    box(s, 74, 90, 74, 98, 3);
    box(s, 70, 94, 78, 94, 3);
    for (int i = 0; i < 9; ++i) s.setPixel(85 + i, 90 + i, 2), s.setPixel(93 - i, 90 + i, 2);
    box(s, 100, 90, 108, 98, 1);
    box(s, 102, 92, 106, 96, 0);
    // sprBomb (45,95)-(55,105): a ball with a fuse; (8,1) stays 0 so shots can fly right.
    box(s, 47, 97, 53, 103, 2);
    box(s, 50, 95, 50, 96, 3);
    // sprDot (150,105)-(152,107): a plus; its top-left pixel stays 0 for the torpedo probe.
    box(s, 151, 105, 151, 107, 3);
    box(s, 150, 106, 152, 106, 3);
    // sprDiver (160,100)-(179,115): probe colours 2 at (9,1), 3 at (0,15) and (19,15),
    // 0 at (9,14), (3,8) and (14,8).
    box(s, 168, 100, 170, 102, 2);  // head
    box(s, 167, 103, 172, 111, 1);  // body
    box(s, 166, 112, 168, 113, 1);  // legs
    box(s, 171, 112, 173, 113, 1);
    box(s, 160, 114, 166, 115, 3);  // fins
    box(s, 173, 114, 179, 115, 3);
    // sprTarget (10,145)-(60,150): colour 3 at (20,2), which the cavern tests.
    box(s, 10, 146, 60, 149, 3);
    // sprSection7Object (171,126)-(319,172): a wreck.
    box(s, 171, 156, 319, 172, 1);
    box(s, 211, 141, 271, 155, 2);
    // sprScenerySmall (190,90)-(206,102).
    box(s, 190, 94, 206, 102, 2);
    // sprEnemyA, B, C (10 x 13): the flag runs down the mast from look to look.
    enemyImage(s, 98, 70, 1);
    enemyImage(s, 120, 72, 3);
    enemyImage(s, 140, 73, 5);
    // sprSection6Object (120,100)-(137,107).
    box(s, 120, 102, 137, 107, 2);
    // sprShipLeft (10,90)-(42,103) is drawn at (shipX + 3, shipY - 2): the probes' origin
    // lies at (-3, +2) in it. sprShipRight (10,110)-(42,121) is drawn at (shipX, shipY).
    shipImage(s, 10 - 3, 90 + 2);
    shipImage(s, 10, 110);
    // sprCrater (45,122)-(61,127): a cone with its vent 8 pixels from the left.
    box(s, 45, 124, 61, 127, 2);
    box(s, 52, 124, 54, 125, 0);
    // sprSpark (190,79)-(192,81): a cross.
    for (int i = 0; i < 3; ++i) s.setPixel(190 + i, 79 + i, 1), s.setPixel(192 - i, 79 + i, 1);
    return s.page();
}

std::string boxAround(int x, int y, int colour) {
    const int x1 = std::max(0, x - 3), x2 = std::min(kScreenWidth - 1, x + 3);
    const int y1 = std::max(0, y - 3), y2 = std::min(kScreenHeight - 1, y + 3);
    const std::string w = std::to_string(x2 - x1), h = std::to_string(y2 - y1);
    return "C" + std::to_string(colour) + "BM" + std::to_string(x1) + "," + std::to_string(y1) +
           "R" + w + "D" + h + "L" + w + "U" + h;
}

std::array<std::string, kPictures> fixturePictures() {
    // One box per fill of the section's record, around its point, in its border colour.
    return {
        boxAround(10, 199, 2),                                                   // 1
        boxAround(1, 190, 2) + boxAround(200, 195, 1),                           // 2
        boxAround(1, 195, 1) + boxAround(300, 195, 2) + boxAround(80, 160, 3) +  // 3
            boxAround(63, 171, 3) + boxAround(70, 150, 3),
        boxAround(1, 190, 2) + boxAround(310, 195, 1),                            // 4
        boxAround(150, 180, 3) + boxAround(300, 180, 3) + boxAround(1, 195, 3) +  // 5
            boxAround(50, 168, 3),
        boxAround(1, 180, 3) + boxAround(1, 195, 1) + boxAround(300, 195, 2),     // 6
        boxAround(5, 195, 2),                                                     // 7
        boxAround(5, 195, 2),                                                     // 8
        boxAround(5, 190, 2) + boxAround(160, 180, 1) + boxAround(310, 90, 1),    // 9
        boxAround(5, 150, 1) + boxAround(5, 190, 2) + boxAround(5, 70, 1),        // 10
        boxAround(1, 99, 1) + boxAround(1, 190, 2),                               // 11
        boxAround(1, 190, 2) + boxAround(120, 180, 1) + boxAround(310, 190, 1) +  // 12
            boxAround(310, 170, 3),
        boxAround(1, 150, 3) + boxAround(1, 190, 1) + boxAround(310, 190, 2),  // 13
        // 14: starts with a stroke from wherever the pen is, so both strips show where it began.
        "C2R4" + boxAround(2, 25, 2) + boxAround(150, 27, 2),
        // 15: ends at (200,10), where picture 14 goes on in the east strip.
        boxAround(240, 27, 1) + boxAround(310, 25, 2) + boxAround(100, 20, 3) + "BM200,10",
        // 16: the cavern's frame and a rock band on top for the fill at (1,5).
        "C1BM0,0R319D199L319U199BM0,12R319",
    };
}

std::string screenImageBytes(const Page& page) {
    std::string bytes = {'\xfd', '\x00', '\xb8', '\x00', '\x00', '\x00', '\x40'};
    bytes.append(reinterpret_cast<const char*>(page.data()), page.size());
    bytes += '\x1a';
    return bytes;
}

std::string recordFileBytes(const std::array<std::string, kPictures>& scripts) {
    std::string bytes;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        if (scripts[i].size() > kRecordBytes) {
            throw std::invalid_argument("picture " + std::to_string(i + 1) + " has " +
                                        std::to_string(scripts[i].size()) + " characters");
        }
        bytes += scripts[i];
        bytes.append(kRecordBytes - scripts[i].size(), ' ');
    }
    return bytes;
}

FixtureDir::FixtureDir(FixtureAssets assets) : path_(makeTempDir()), assets_(std::move(assets)) {
    write();
}

FixtureDir::~FixtureDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void FixtureDir::setPicture(int n, const std::string& script) {
    if (n < 1 || n > kPictures) throw std::invalid_argument("no picture " + std::to_string(n));
    assets_.pictures[static_cast<std::size_t>(n - 1)] = script;
    write();
}

void FixtureDir::setSpritePage(const Page& page) {
    assets_.spritePage = page;
    write();
}

void FixtureDir::write() const {
    if (assets_.withImages) writeFile(file("IMAGES.MVT"), screenImageBytes(assets_.spritePage));
    if (assets_.withPictures) writeFile(file("MORVANTE.TXT"), recordFileBytes(assets_.pictures));
    if (assets_.withData) writeFile(file("DATA.TXT"), assets_.dataText);
    if (assets_.withMainProgram) {
        writeFile(mainProgram(), "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(mainProgram(), std::filesystem::perms::owner_all |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::group_exec);
    }
}

FixtureGame::FixtureGame(const std::filesystem::path& dataDir, std::vector<ScriptEvent> script,
                         std::optional<std::uint64_t> maxKeyReads)
    : host(std::move(script)),
      m(MachineSettings{dataDir, dataDir / "MORVANTE", maxKeyReads}, &host),
      g(m) {}

bool showsSprite(const Screen& screen, int x, int y, const Sprite& sprite) {
    for (int j = 0; j < sprite.height; ++j)
        for (int i = 0; i < sprite.width; ++i)
            if (screen.pixel(x + i, y + j) != sprite.at(i, j)) return false;
    return true;
}

FixtureRun runFixtureGame(const std::filesystem::path& dataDir, std::vector<ScriptEvent> script,
                          RunLimits limits) {
    std::optional<std::filesystem::path> mainProgram = limits.mainProgram;
    if (mainProgram && mainProgram->empty()) mainProgram = dataDir / "MORVANTE";
    HeadlessHost host(std::move(script));
    Machine machine(MachineSettings{dataDir, mainProgram, limits.maxKeyReads}, &host);
    Game game(machine);

    FixtureRun run;
    run.result = runGame(game);
    run.state = game.s;
    run.page = machine.screen().page();
    run.background = machine.background();
    run.crtSync = machine.crtRegister(2);
    run.crtRows = machine.crtRegister(6);
    run.keyReads = machine.keyReads();
    run.nowMicros = machine.nowMicros();
    machine.setHost(nullptr);
    run.host = std::move(host);
    return run;
}

Options autopilotOptions(const std::filesystem::path& assets, int campaigns,
                         const FixtureDir& dir) {
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        std::filesystem::copy_file(assets / name, dir.file(name),
                                   std::filesystem::copy_options::overwrite_existing);
    Options options;
    options.headless = true;
    options.autopilot = true;
    options.campaigns = campaigns;
    options.dataDir = dir.path();
    options.mainProgram = dir.mainProgram();
    return options;
}

}  // namespace seaward::fixture
