// Ships sailing west out of section 6 over the place of its first enemy ship once it is sunk,
// on the golden runs' own assets: the game as it is played shows which heights section 5
// lets in, the trap `seaward-assets check` reports on those assets.
#include <gtest/gtest.h>

#include <filesystem>

#include "play/play.h"
#include "run/run.h"
#include "startup/start_up.h"
#include "support/fixture_assets.h"
#include "support/golden_data.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

struct Course {
    const char* what;
    int section;
    float x, y;
    bool west;
    int sunk;          // enemy of the section sunk before, 0 none
    const char* keys;  // a key script from there
    // What comes of it: the section the ship is lost in (0: none), and whether that is on
    // the first reading after it arrived there.
    int lostIn;
    bool atOnce;
};

struct Sailed {
    int lostIn = 0;
    bool atOnce = false;
};

// The ship put at (x, y) facing its way, sailing on for 60 readings with the keys typed.
Sailed sail(const Course& c) {
    fixture::FixtureDir dir;
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        fs::copy_file(golden::goldenAssetsDir() / name, dir.file(name),
                      fs::copy_options::overwrite_existing);
    fixture::FixtureGame fx(dir.path(), parseKeyScript(c.keys), 60);
    GameState& s = fx.g.s;
    Sailed out;
    int section = 0;
    std::uint64_t arrived = 0;
    fx.host.onKeyRead = [&](Machine&, std::uint64_t n) {
        if (s.section != section) section = s.section, arrived = n;
        if (s.shipLost == 1 && out.lostIn == 0) out.lostIn = s.section, out.atOnce = n == arrived;
    };
    try {
        startUp(fx.g);
        s.section = c.section;
        s.shipX = c.x;
        s.shipY = c.y;
        s.facingLeft = c.west ? 1 : 0;
        s.headingRight = c.west ? 0 : 1;
        if (c.sunk) s.enemyDown[slot(c.section, c.sunk)] = 1;
        runActivities(fx.g, Next::BuildSection);
    } catch (const RunEnded&) {
    }
    return out;
}

TEST(SeaEdgeTrap, ASunkEnemyOpensHeightsTheNextSectionDoesNotLetIn) {
    const Course courses[] = {
        {"6 west over its sunk enemy 1 at 103", 6, 60, 103, true, 1, "", 5, true},
        {"6 west, down to 103 over its sunk enemy 1", 6, 60, 97, true, 1, "1 2\n2 2\n", 5, true},
        {"6 west over its sunk enemy 1 at 104", 6, 60, 104, true, 1, "", 5, true},
        {"6 west above the ledge of 5", 6, 60, 101, true, 1, "", 0, false},
        {"6 west at 103, enemy 1 afloat", 6, 60, 103, true, 0, "", 6, false},
    };
    for (const Course& c : courses) {
        const Sailed s = sail(c);
        EXPECT_EQ(s.lostIn, c.lostIn) << c.what;
        EXPECT_EQ(s.atOnce, c.atOnce) << c.what;
    }
}

}  // namespace
}  // namespace seaward
