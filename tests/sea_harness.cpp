/*
 * Runs the game's activities over a prepared state and works out the screen that state should
 * give. The constructor starts a game over a fixture picture in a scratch folder; play then hands
 * runActivities a simple drawing routine for the section screens, and each keyboard reading adds a
 * copy of the state to atReads. newScreen and expectedScreen read the same rocks, enemies and
 * ship, so a change to where one draws a sprite has to be made in the other.
 */
#include "sea_harness.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "startup/start_up.h"
#include "support/fixture_assets.h"
#include "support/temp_files.h"

namespace seaward::sea {

namespace {

MachineSettings settingsFor(const std::filesystem::path& dir, std::uint64_t maxReads) {
    MachineSettings settings;
    settings.dataDir = dir;
    settings.maxKeyReads = maxReads;
    return settings;
}

}  // namespace

// Members are initialised in the order the class declares them, so dir and host must stay declared
// before m, which takes both, and m before g. The hook goes in after startUp, so atReads holds
// nothing from start-up itself.
SeaRig::SeaRig(const std::string& keyScript, std::uint64_t maxReads)
    : host(parseKeyScript(keyScript)), m(settingsFor(dir, maxReads), &host), g(m) {
    // The game's own start-up over the shared fixture's sprite picture.
    writeFile("IMAGES.MVT", fixture::screenImageBytes(fixture::fixtureSpritePage()));
    startUp(g);
    g.s.section = 10;
    g.s.rulerX = 289;
    placeEnemiesOutOfTheWay();
    host.onKeyRead = [this](Machine&, std::uint64_t) { atReads.push_back(g.s); };
}

void SeaRig::placeEnemy(int section, int k, float x, float y) {
    const auto j = slot(section, k);
    g.s.enemyX[j] = x;
    g.s.enemyY[j] = y;
    // Both halves count their segments from 0: sections 1 to 7 give 0 to 6, sections 8 to 13 give
    // 0 to 5. Enemy 2 of section 10 has segment 2, so its dot lies at x = 1 + 96 + 4 + 12 = 113.
    const int segment = section <= 7 ? section - 1 : section - 8;
    g.s.enemyMapX[j] = static_cast<float>(1 + 48 * segment + 4 + 12 * (k - 1));
    g.s.enemyMapY[j] = 20;
}

void SeaRig::placeEnemiesOutOfTheWay() {
    for (int section = 1; section <= 13; ++section)
        for (int k = 1; k <= kShipsPerSection; ++k) placeEnemy(section, k, static_cast<float>(20 + 90 * k), 150);
}

void SeaRig::sinkEveryEnemy() {
    for (int section = 1; section <= 13; ++section)
        for (int k = 1; k <= kShipsPerSection; ++k) g.s.enemyDown[slot(section, k)] = 1;
}

void SeaRig::newScreen() {
    ++screensBuilt;
    auto& s = g.s;
    auto& screen = m.screen();
    for (int y = 31; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) screen.setPixel(x, y, 0);
    for (const Rock& r : rocks)
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) screen.setPixel(x, y, r.colour);
    s.torpedoActive = s.bombActive = s.enemyShotActive = s.flyerActive = 0;
    s.caveTargetHit = 0;
    // Frame 0 has to go with the sprEnemyB drawn below, since expectedScreen picks that image for
    // it.
    s.enemyFrame = 0;
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto j = slot(s.section, k);
        if (s.enemyDown[j] != 1) m.putSprite(s.enemyX[j], s.enemyY[j], g.spr.sprEnemyB);
    }
    // Facing left shifts the image: a ship at (150, 40) is drawn at (153, 38).
    if (s.facingLeft == 1) {
        m.putSprite(s.shipX + 3, s.shipY - 2, g.spr.sprShipLeft);
    } else {
        m.putSprite(s.shipX, s.shipY, g.spr.sprShipRight);
    }
}

Screen SeaRig::expectedScreen() const {
    Screen screen;
    // The copy makes rows 0 to 30 equal to the live screen from the outset, so a comparison tells
    // only about the play area below them.
    screen.page() = m.screen().page();
    const auto& s = g.s;
    for (int y = 31; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) screen.setPixel(x, y, 0);
    // The characters of the status line on text row 25 stay as printed.
    for (int column = 1; column <= kTextColumns; ++column) {
        // Cells are 8 by 8 pixels, so on row 25 column 3 covers x 16 to 23 and y 192 to 199. A
        // blank cell stays cleared.
        if (Text::readCell(m.screen(), kTextRows, column) == ' ') continue;
        for (int y = (kTextRows - 1) * 8; y < kTextRows * 8; ++y)
            for (int x = (column - 1) * 8; x < column * 8; ++x)
                screen.setPixel(x, y, m.screen().pixel(x, y));
    }
    for (const Rock& r : rocks)
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) screen.setPixel(x, y, r.colour);
    const int frame = s.enemyFrame;
    const Sprite& enemy = frame == 1 || frame == 3 ? g.spr.sprEnemyA
                          : frame == 2             ? g.spr.sprEnemyC
                                                   : g.spr.sprEnemyB;
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto j = slot(s.section, k);
        if (s.enemyDown[j] != 1)
            screen.putSprite(roundCoord(s.enemyX[j]), roundCoord(s.enemyY[j]), enemy);
    }
    if (s.facingLeft == 1) {
        screen.putSprite(roundCoord(s.shipX + 3), roundCoord(s.shipY - 2), g.spr.sprShipLeft);
    } else {
        screen.putSprite(roundCoord(s.shipX), roundCoord(s.shipY), g.spr.sprShipRight);
    }
    return screen;
}

// A run stops by throwing RunEnded, whose outcome and text become the result; other exceptions
// pass on to the test.
RunResult SeaRig::play(Next first) {
    try {
        runActivities(g, first, [this](Game&) {
            newScreen();
            return Next::FrameLoop;
        });
    } catch (const RunEnded& end) {
        return {end.outcome(), end.what()};
    }
}

void SeaRig::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::optional<std::string> SeaRig::readFile(const std::string& name) const {
    if (!std::filesystem::exists(dir / name)) return std::nullopt;
    return test::readWholeFile(dir / name);
}

std::string fileBytes(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return "(missing)";
    return test::readWholeFile(file);
}

std::string resultLine(const std::string& score, const std::string& level,
                       const std::string& section) {
    // An item may have at most 14 characters, or the unsigned subtraction wraps. One of 5
    // characters gets 9 spaces.
    auto zone = [](const std::string& item) { return item + std::string(14 - item.size(), ' '); };
    return zone(score) + zone(level) + section + "\r\n";
}

std::string pageDifference(const Screen& a, const Screen& b) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(a.pixel(x, y)) + " vs " +
                       std::to_string(b.pixel(x, y));
    return "";
}

int litPixels(const Sprite& sprite) {
    int n = 0;
    for (const auto pixel : sprite.pixels) n += pixel > 0 ? 1 : 0;
    return n;
}

// Both corners count: x1 = 0 with x2 = 7 covers eight columns.
int litPixels(const Screen& screen, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += screen.pixel(x, y) > 0 ? 1 : 0;
    return n;
}

}  // namespace seaward::sea
