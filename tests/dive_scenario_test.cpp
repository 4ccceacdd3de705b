/*
 * Plays the final dive from the section screen through the cavern and back, and holds its tones,
 * pixels, random draws and game state against values worked out by hand. The host inside DiveGame
 * records each tone, and its tap keeps the page as it stood on entering the cavern. The first test
 * goes through frameLoop with a section build before and after it. The other two call finalDive
 * directly and let RunEnded cut the run off inside the cavern. belowStripIs and diveTones supply
 * the expected picture and sound.
 */
#include <gtest/gtest.h>

#include "finale/finale.h"
#include "play/play.h"
#include "sections/sections.h"
#include "services/run_end.h"
#include "support/dive_game.h"

namespace seaward {
namespace {

using test::DiveGame;
using test::imageAt;

// Whether `after` is `before` with the given images drawn over it once more, below the strip.
bool belowStripIs(const Page& after, const Page& before,
                  const std::vector<std::tuple<const Sprite*, int, int>>& images) {
    // Drawing an image a second time at the same place takes it away, so a list names both what
    // left the page and what came. An image listed twice cancels out.
    Screen expect;
    expect.page() = before;
    for (const auto& [sprite, x, y] : images) expect.putSprite(x, y, *sprite);
    Screen shown;
    shown.page() = after;
    // Rows 0 to 30 are left out because the ruler up there keeps blinking during the dive.
    for (int y = 31; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (shown.pixel(x, y) != expect.pixel(x, y)) return false;
    return true;
}

// Each tone is five times a height. From 50 with 110 frames the sinking gives 255 up to 800, then
// the rise from 156 to 30 gives 780 down to 150.
std::vector<int> diveTones(int fromY, int sinkingFrames) {
    std::vector<int> out;
    for (int i = 1; i <= sinkingFrames; ++i) out.push_back(5 * (fromY + i));
    for (int y = 156; y >= 30; --y) out.push_back(5 * y);
    return out;
}

TEST(DiveScenario, AllShipsDownDivesPlaysTheCavernAndReturnsToSection13) {
    DiveGame d;
    GameState& s = d.s();
    std::uint64_t drawsAtLastRead = 0;
    // The key is typed only inside the cavern and until a target is hit. The draw count is taken
    // at each reading, so after the loop it holds the count at the last one.
    d.fx.host.onKeyRead = [&](Machine& m, std::uint64_t) {
        if (s.inCave == 1 && s.caveTargetHit == 0) m.keyboard().type("4");
        drawsAtLastRead = m.rnd().draws;
    };
    ASSERT_EQ(buildSectionScreen(d.fx.g), Next::FrameLoop);
    const Page built = d.fx.m.screen().page();
    ASSERT_TRUE(imageAt(built, d.spr().sprDiver, 227, 157));
    // Taken after the build, so that only tones from the frame loop onwards are compared.
    const std::size_t before = d.fx.host.tones.size();
    const int blinkBefore = s.rulerBlink;

    ASSERT_EQ(frameLoop(d.fx.g), Next::BuildSection);
    // Back from the cavern the pass ends at once: no hazard draws a number before the build.
    EXPECT_EQ(d.fx.m.rnd().draws, drawsAtLastRead);

    // 110 sinking frames from shipY 50 and the 127 frames of the rise, a tone each.
    const auto& tones = d.fx.host.tones;
    // At least 237, not exactly: tones sounded after the dive may follow in the same list.
    ASSERT_GE(tones.size(), before + 237);
    std::vector<int> heard;
    for (std::size_t i = before; i < before + 237; ++i) {
        heard.push_back(tones[i].frequencyHz);
        EXPECT_EQ(tones[i].durationUnits, 2);
    }
    EXPECT_EQ(heard, diveTones(50, 110));
    // The diver stands at (227, 30), the ship lies on the sea bed, nothing else is left.
    ASSERT_TRUE(d.tap.atCaveEntry);
    const Sprite& diver = d.spr().sprDiver;
    const Sprite& ship = d.spr().sprShipRight;
    EXPECT_TRUE(
        belowStripIs(*d.tap.atCaveEntry, built,
                     {{&diver, 227, 157}, {&diver, 227, 30}, {&ship, 140, 50}, {&ship, 140, 160}}));
    // The ruler went on blinking through the 237 steps: 238 blinks with the pass's own, so
    // the mark shows the colour the second blink paints.
    const int markColour = blinkBefore == 0 ? 1 : 0;
    Screen entry;
    entry.page() = *d.tap.atCaveEntry;
    for (int x = roundCoord(s.rulerX); x <= roundCoord(s.rulerX) + 46; ++x)
        for (int y = 1; y <= 2; ++y) ASSERT_EQ(entry.pixel(x, y), markColour) << x << ", " << y;

    // A target was hit for 500 x its number, and the visit ended on the floor.
    int hit = 0;
    // Keeps the number of the one cleared target. With 2 and 5 both cleared, hit becomes 2 and
    // then -1, so the check below refuses several targets as well as none.
    for (int i = 1; i <= 6; ++i)
        if (s.caveTargetCleared[static_cast<std::size_t>(i)] == 1) hit = hit == 0 ? i : -1;
    ASSERT_GT(hit, 0);
    EXPECT_EQ(s.score, 500 * hit);
    EXPECT_EQ(s.caveTargetHit, 1);
    EXPECT_EQ(s.caveSection, 0);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.killCount, 0);
    EXPECT_EQ(s.shipsLeft, 5);

    // The cavern's results have to be checked before this second build, which sets caveTargetHit
    // back to 0.
    ASSERT_EQ(buildSectionScreen(d.fx.g), Next::FrameLoop);
    EXPECT_EQ(s.section, 13);
    EXPECT_EQ(s.shipX, 150);
    EXPECT_EQ(s.shipY, 50);
    EXPECT_EQ(s.caveTargetHit, 0);
    EXPECT_EQ(s.inCave, 0);
    EXPECT_EQ(s.eastStripDrawn, 1);
    const Page& page = d.fx.m.screen().page();
    EXPECT_TRUE(imageAt(page, d.spr().sprShipRight, 150, 50));
    for (std::size_t k = 1; k <= 3; ++k) {
        const std::size_t slot = 130 + k;
        EXPECT_EQ(s.enemyDown[slot], 0);
        EXPECT_TRUE(imageAt(page, d.spr().sprEnemyB, roundCoord(s.enemyX[slot]),
                            roundCoord(s.enemyY[slot])))
            << "enemy " << k;
    }
    // Not only the three enemies on the screen: no slot from 11 to 133 may still be marked as
    // down.
    for (std::size_t slot = 11; slot <= 133; ++slot) EXPECT_EQ(s.enemyDown[slot], 0);
}

// The sea bed is at 160, so a start at 159 sinks for one frame, and a start at 160 or 170 goes
// straight to the rise.
TEST(DiveScenario, TheShipSinksFacingAsItWasAndTheDiverRises) {
    struct Case {
        int headingRight;
        float startY;
        int sinkingFrames;
    };
    for (const Case c :
         {Case{1, 50, 110}, Case{0, 50, 110}, Case{1, 159, 1}, Case{1, 160, 0}, Case{0, 170, 0}}) {
        SCOPED_TRACE(testing::Message() << "heading " << c.headingRight << " from " << c.startY);
        DiveGame d(0);  // stops at the cavern's first reading
        GameState& s = d.s();
        s.headingRight = c.headingRight;
        s.facingLeft = 1 - c.headingRight;
        s.shipY = c.startY;
        const Sprite& ship = c.headingRight ? d.spr().sprShipRight : d.spr().sprShipLeft;
        // The left-facing image sits 3 to the right and 2 higher than the right-facing one: with
        // shipY 50 it is drawn at (143, 48).
        const int dx = c.headingRight ? 0 : 3, dy = c.headingRight ? 0 : -2;
        // No section is built here, so ship and diver are put on the page by hand; the dive
        // removes them by drawing them again.
        d.fx.m.putSprite(140 + dx, c.startY + dy, ship);
        d.fx.m.putSprite(227, 157, d.spr().sprDiver);
        const Page start = d.fx.m.screen().page();
        const std::size_t before = d.fx.host.tones.size();
        const auto drawsBefore = d.fx.m.rnd().draws;
        EXPECT_THROW(finalDive(d.fx.g), RunEnded);
        // The volcano and the flyer drew their start tests in every dive frame.
        EXPECT_EQ(d.fx.m.rnd().draws - drawsBefore,
                  2u * static_cast<unsigned>(c.sinkingFrames + 127));
        std::vector<int> heard;
        // Reads as many tones as the longest case has; the resize then cuts the list to this case,
        // 128 for one sinking frame. If too few came it pads with 0, which matches no expected
        // tone.
        for (std::size_t i = before; i < before + 110 + 127 && i < d.fx.host.tones.size(); ++i)
            heard.push_back(d.fx.host.tones[i].frequencyHz);
        heard.resize(static_cast<std::size_t>(c.sinkingFrames + 127));
        EXPECT_EQ(heard, diveTones(static_cast<int>(c.startY), c.sinkingFrames));
        // A ship that starts at 170 stays there. Both ship entries then fall on the same place and
        // cancel, leaving it as it was on the start page.
        const int lowest = std::max(160, static_cast<int>(c.startY));
        ASSERT_TRUE(d.tap.atCaveEntry);
        const Sprite& diver = d.spr().sprDiver;
        EXPECT_TRUE(belowStripIs(*d.tap.atCaveEntry, start,
                                 {{&diver, 227, 157},
                                  {&diver, 227, 30},
                                  {&ship, 140 + dx, static_cast<int>(c.startY) + dy},
                                  {&ship, 140 + dx, lowest + dy}}));
    }
}

// Each refused case breaks one condition and keeps the other two: shipX within 1 of 140, section
// 13, and a killCount of 39.
TEST(DiveScenario, OnlyTheSpotWithAllShipsDownStartsTheDive) {
    struct Case {
        int killCount, section;
        float shipX;
        bool dives;
    };
    for (const Case c : {Case{39, 13, 139, true}, Case{39, 13, 140, true}, Case{39, 13, 141, true},
                         Case{39, 13, 138, false}, Case{39, 13, 142, false},
                         Case{38, 13, 140, false}, Case{39, 12, 140, false}}) {
        SCOPED_TRACE(testing::Message() << c.killCount << " in " << c.section << " at " << c.shipX);
        DiveGame d(0);
        GameState& s = d.s();
        s.killCount = c.killCount;
        s.section = c.section;
        s.shipX = c.shipX;
        const auto tones = d.fx.host.tones.size();
        if (c.dives) {
            EXPECT_THROW(finalDive(d.fx.g), RunEnded);
            // inCave is already set when the cavern's first reading ends the run.
            EXPECT_EQ(s.inCave, 1);
        } else {
            finalDive(d.fx.g);
            EXPECT_EQ(s.shipY, 50);
            EXPECT_EQ(d.fx.host.tones.size(), tones);
            EXPECT_EQ(s.inCave, 0);
        }
    }
}

}  // namespace
}  // namespace seaward
