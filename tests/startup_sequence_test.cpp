/*
 * Checks what start-up leaves behind and how it fails. The first test calls startUp directly on a
 * game whose state, button and score were disturbed beforehand, then inspects state, sprites,
 * screen and the recorded CRT writes. The other two play the fixture game through runFixtureGame,
 * once with an asset left out and once up to a small reading limit, and judge it by its outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "startup/start_up.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// Lists the folder's direct entries as a set, so two listings compare equal whatever order the
// file system returns them in.
std::set<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
    std::set<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) out.insert(entry.path());
    return out;
}

TEST(StartUp, LeavesABlankHiddenScreenTheSpritesAndTheStartingState) {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path());
    fx.g.s.score = 700;  // left over from nothing: start-up zeroes the whole state
    fx.g.s.enemyDown[11] = 1;
    fx.m.joystick().press(0);  // pressed before start-up: not a press of the game's

    EXPECT_EQ(startUp(fx.g), Next::BuildSection);

    const GameState& s = fx.g.s;
    EXPECT_EQ(s.section, 13);
    EXPECT_EQ(s.shipX, 150);
    EXPECT_EQ(s.shipY, 40);
    EXPECT_EQ(s.shipSpeed, 3);
    EXPECT_EQ(s.headingRight, 1);
    EXPECT_EQ(s.facingLeft, 0);
    EXPECT_EQ(s.shipsLeft, 5);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.caveSection, -1);
    EXPECT_EQ(s.flyerStep, 0);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.enemyDown[11], 0);
    EXPECT_EQ(s.eastStripDrawn + s.westStripDrawn, 0);
    EXPECT_EQ(s.enemyX[11], 104);  // tables loaded
    EXPECT_NEAR(s.sinePath[151], 62.37, 0.01);
    // The limits lie 20 either side of the resting position: 100 - 20 is 80 and 100 + 20 is 120.
    EXPECT_EQ(s.joyLeftLimit, 80);  // the stick rests at 100, 100 without a device
    EXPECT_EQ(s.joyDownLimit, 120);
    EXPECT_EQ(fx.m.buttonPressed(0), 0);

    // The sprites are cut from the loaded picture, which is gone from the screen again.
    const Page sheet = fixture::fixtureSpritePage();
    // The game's own screen is blank by now, so the picture is put on a second screen to compare
    // the cut sprites with their source.
    Screen sheetScreen;
    sheetScreen.page() = sheet;
    EXPECT_TRUE(fixture::showsSprite(sheetScreen, 10, 110, fx.g.spr.sprShipRight));
    EXPECT_TRUE(fixture::showsSprite(sheetScreen, 160, 100, fx.g.spr.sprDiver));
    EXPECT_TRUE(fixture::showsSprite(sheetScreen, 190, 79, fx.g.spr.sprSpark));
    const Page& page = fx.m.screen().page();
    // This covers the whole page, including the bytes that no row shows.
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](std::uint8_t b) { return b == 0; }));

    // Hidden from the third step on; the keyboard is released at the end.
    ASSERT_EQ(fx.host.crtWrites.size(), 1u);
    EXPECT_EQ(fx.host.crtWrites[0].reg, 2);
    EXPECT_EQ(fx.host.crtWrites[0].value, 0);
    EXPECT_FALSE(fx.m.keyboard().heldOff());
}

TEST(StartUp, AMissingAssetEndsTheRunWithFileNotFoundAndWritesNothing) {
    struct Case {
        const char* what;
        bool images, pictures;
    };
    // One asset is left out at a time, so the message must name the one that is missing and not
    // simply the first one loaded.
    for (const Case c : {Case{"IMAGES.MVT", false, true}, Case{"MORVANTE.TXT", true, false}}) {
        SCOPED_TRACE(c.what);
        fixture::FixtureAssets assets;
        assets.withImages = c.images;
        assets.withPictures = c.pictures;
        fixture::FixtureDir dir(assets);
        // Taken once the fixture has filled the folder, so any file the failed run adds or removes
        // shows up as a difference.
        const auto before = filesIn(dir.path());
        const auto run = fixture::runFixtureGame(dir.path());
        EXPECT_EQ(run.result.outcome, Outcome::Error);
        EXPECT_EQ(run.result.message, (dir.path() / c.what).string() + ": File not found");
        EXPECT_EQ(filesIn(dir.path()), before);
        EXPECT_EQ(run.keyReads, 0u);
    }
}

TEST(StartUp, LeadsToSection13UnderTheEastStrip) {
    fixture::FixtureDir dir;
    // The limit of three readings is what ends this run, hence Stopped and not an error.
    const auto run = fixture::runFixtureGame(dir.path(), {}, {.maxKeyReads = 3});
    EXPECT_EQ(run.result.outcome, Outcome::Stopped);
    EXPECT_EQ(run.state.section, 13);
    EXPECT_EQ(run.state.eastStripDrawn, 1);
    EXPECT_EQ(run.crtRows, 100);
    EXPECT_EQ(run.keyReads, 3u);
    // Stops the test here if there are too few writes, because index 6 is read next.
    ASSERT_GE(run.host.crtWrites.size(), 7u);
    EXPECT_EQ(run.host.crtWrites[6].reg, 6);  // start-up's one write, then the first build
    EXPECT_EQ(run.host.crtWrites[6].value, 100);
}

}  // namespace
}  // namespace seaward
