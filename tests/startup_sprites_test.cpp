/*
 * Checks the pieces start-up is built from: cutting the sprites, calibrating the stick and
 * computing the sine path. It also checks the fixtures themselves, since other tests lean on them:
 * the drawn sprites must show the colours the game probes for, and the picture scripts must fit
 * their records. The sprite tests share CutSprites, which prepares a game with its sprites cut and
 * its tables loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "startup/level_tables.h"
#include "startup/start_up.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// The fixture's sprite picture put straight on the screen and cut, as start-up cuts it.
struct CutSprites {
    // The picture must be on the screen before captureSprites runs, because the sprites are cut
    // from the screen.
    CutSprites() {
        m.screen().page() = fixture::fixtureSpritePage();
        captureSprites(g);
        loadLevelTables(g);
    }
    // The machine is declared before the game because members are built in this order and the game
    // is constructed from the machine.
    Machine m;
    Game g{m};
};

// The colour at (x, y) of a blank screen after drawing sprite at (left, top).
int colourOver(const Sprite& sprite, int left, int top, int x, int y) {
    Screen screen;
    screen.putSprite(left, top, sprite);
    return screen.pixel(x, y);
}

TEST(CaptureSprites, CutsEachRectangleCornersIncluded) {
    CutSprites cut;
    const SpriteSet& s = cut.g.spr;
    struct Size {
        const char* name;
        const Sprite& sprite;
        int width, height;
    };
    // Both corners belong to a rectangle, so a size is last minus first plus one: columns 10 to 42
    // make a ship 33 wide.
    const Size sizes[] = {
        {"sprSceneryLarge", s.sprSceneryLarge, 76, 71},
        {"sprMarker", s.sprMarker, 6, 9},
        {"sprSection5Object", s.sprSection5Object, 23, 9},
        {"sprFlyerA", s.sprFlyerA, 9, 9},
        {"sprFlyerB", s.sprFlyerB, 9, 9},
        {"sprFlyerC", s.sprFlyerC, 9, 9},
        {"sprBomb", s.sprBomb, 11, 11},
        {"sprDot", s.sprDot, 3, 3},
        {"sprDiver", s.sprDiver, 20, 16},
        {"sprTarget", s.sprTarget, 51, 6},
        {"sprSection7Object", s.sprSection7Object, 149, 47},
        {"sprScenerySmall", s.sprScenerySmall, 17, 13},
        {"sprEnemyA", s.sprEnemyA, 10, 13},
        {"sprEnemyB", s.sprEnemyB, 10, 13},
        {"sprEnemyC", s.sprEnemyC, 10, 13},
        {"sprSection6Object", s.sprSection6Object, 18, 8},
        {"sprShipLeft", s.sprShipLeft, 33, 14},
        {"sprShipRight", s.sprShipRight, 33, 12},
        {"sprCrater", s.sprCrater, 17, 6},
        {"sprSpark", s.sprSpark, 3, 3},
    };
    for (const Size& size : sizes) {
        EXPECT_EQ(size.sprite.width, size.width) << size.name;
        EXPECT_EQ(size.sprite.height, size.height) << size.name;
    }
    // Both ships come from columns 10 to 42: the left look from rows 90 to 103.
    const Screen& page = cut.m.screen();
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 33; ++x) ASSERT_EQ(s.sprShipLeft.at(x, y), page.pixel(10 + x, 90 + y));
}

TEST(FixtureSprites, MeetTheProbeRequirementsOfTheGame) {
    CutSprites cut;
    const SpriteSet& spr = cut.g.spr;
    const GameState& s = cut.g.s;
    const int shipX = 100, shipY = 100;
    // The probe tables are used from index 1. The left ship is drawn 3 to the right and 2 higher
    // than the right one, yet the same screen points are probed, so a probe at offset (dx, dy)
    // meets the left sprite at (dx - 3, dy + 2).
    for (int i = 1; i <= 7; ++i) {
        const int x = shipX + static_cast<int>(s.shipProbeDX[i]);
        const int y = shipY + static_cast<int>(s.shipProbeDY[i]);
        const int want = static_cast<int>(s.shipProbeColour[i]);
        EXPECT_EQ(colourOver(spr.sprShipRight, shipX, shipY, x, y), want) << "right, probe " << i;
        EXPECT_EQ(colourOver(spr.sprShipLeft, shipX + 3, shipY - 2, x, y), want)
            << "left, probe " << i;
    }
    for (int i = 1; i <= 6; ++i) {
        // The diver's offsets are used directly as positions inside its sprite, so they must stay
        // within its 20 by 16 pixels.
        EXPECT_EQ(spr.sprDiver.at(static_cast<int>(s.diverProbeDX[i]),
                                  static_cast<int>(s.diverProbeDY[i])),
                  s.diverProbeColour[i])
            << "diver, probe " << i;
    }
    EXPECT_EQ(spr.sprDot.at(0, 0), 0);
    EXPECT_EQ(spr.sprTarget.at(20, 2), 3);
    EXPECT_EQ(spr.sprBomb.at(8, 1), 0);
}

TEST(FixturePictures, FitTheirRecords) {
    for (const std::string& script : fixture::fixturePictures()) {
        EXPECT_LE(script.size(), 255u) << script;
        EXPECT_EQ(script[0], 'C') << "a picture sets its colour first: " << script;
    }
    const std::string bytes = fixture::recordFileBytes(fixture::fixturePictures());
    // Sixteen records of 255 bytes, 4080 in all, however short the scripts are.
    EXPECT_EQ(bytes.size(), 16u * 255u);
    std::array<std::string, 16> tooLong;
    // One byte more than a record holds: it must be refused, not cut off.
    tooLong[3] = std::string(256, 'R');
    EXPECT_THROW(fixture::recordFileBytes(tooLong), std::invalid_argument);
}

// Moves the stick once the first X reading has been taken.
class MovingStick : public Host {
  public:
    // The sampled Y is 90 only after the first sampling. Once the stick has been sampled again it
    // is 130, so the condition no longer holds.
    void sync(Machine& m) override {
        if (m.joystick().sampledY() == 90) m.joystick().setAxes(70, 130);
    }
};

TEST(CalibrateJoystick, TakesTheLeftLimitFromTheFirstReadingAndTheRestFromTheSecond) {
    MovingStick host;
    Machine m({}, &host);
    m.joystick().setAxes(50, 90);
    Game g(m);
    calibrateJoystick(g);
    // The first sampling sees 50, 90 and the second 70, 130. Left is 50 - 20, right 70 + 20, up
    // 130 - 20 and down 130 + 20. Had the first sampling served for everything, right would be 70
    // and down 110.
    EXPECT_EQ(g.s.joyLeftLimit, 30);
    EXPECT_EQ(g.s.joyRightLimit, 90);
    EXPECT_EQ(g.s.joyUpLimit, 110);  // Y of the second sampling, not the first
    EXPECT_EQ(g.s.joyDownLimit, 150);
}

TEST(BuildSinePath, SwingsBetweenThirtyAndTwoHundredNinety) {
    Machine m;
    Game g(m);
    buildSinePath(g);
    const auto& path = g.s.sinePath;
    // The path is used from index 1, and entry 0 stays zero. The angle is 3.0 at entry 1 and grows
    // by 0.1 an entry, scaled by 130 around 160. Entry 81 is at angle 11.0, where the sine is
    // almost -1, which gives 30.00; entry 112 is at 14.1, close to +1, which gives 289.91.
    EXPECT_EQ(path[0], 0);
    EXPECT_NEAR(path[1], 178.35, 0.01);
    EXPECT_NEAR(path[2], 165.41, 0.01);
    EXPECT_NEAR(path[151], 62.37, 0.01);
    EXPECT_NEAR(path[81], 30.00, 0.01);
    EXPECT_NEAR(path[112], 289.91, 0.01);
    for (std::size_t i = 1; i <= 151; ++i) {
        EXPECT_GE(path[i], path[81]) << i;
        EXPECT_LE(path[i], path[112]) << i;
    }
    // Kept in single precision, as the game computes it.
    EXPECT_EQ(path[1], std::sin(3.0f) * 130.0f + 160.0f);
}

}  // namespace
}  // namespace seaward
