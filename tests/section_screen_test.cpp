/*
 * Builds section screens with buildSectionScreen and checks the pixels, the text cells, the CRT
 * register writes and the game state it leaves. Each test makes a Sea, a started game over fixture
 * files, changes the state where it needs to, and calls build. What one build leaves, such as the
 * strip flags and the crater, carries into the next on the same Sea, so tests that sail through
 * several sections depend on the order of their builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "sections/sections.h"
#include "startup/level_tables.h"
#include "startup/start_up.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// A game just after start-up, over the fixture assets, whose screens a test builds.
struct Sea {
    Sea() { startUp(g); }
    // The section the ship sails into next, built as the frame loop would have it built.
    void build(int section) {
        g.s.section = section;
        // A failed assertion here leaves only build, not the test that called it, so the test's
        // later checks still run.
        ASSERT_EQ(buildSectionScreen(g), Next::FrameLoop);
    }
    // The CRT writes of the last build only.
    std::vector<std::pair<int, int>> crtWritesSince(std::size_t from) const {
        // A caller passes the size crtWrites had before the build it asks about. Start-up makes
        // one write, so 1 gives the first build alone. Only register and value are kept, because
        // the time of a write is not compared.
        std::vector<std::pair<int, int>> out;
        for (std::size_t i = from; i < fx.host.crtWrites.size(); ++i)
            out.emplace_back(fx.host.crtWrites[i].reg, fx.host.crtWrites[i].value);
        return out;
    }
    const Screen& screen() const { return fx.m.screen(); }

    // The order matters: fx opens the folder that dir makes, and g refers into fx.
    fixture::FixtureDir dir;
    fixture::FixtureGame fx{dir.path()};
    Game& g = fx.g;
};

using Writes = std::vector<std::pair<int, int>>;
// The strip adds three writes, (6, 16), (2, 0) and (2, 45), in front of the three a build makes
// without it. Both lists end with 45 in register 2 and 100 in register 6.
const Writes kBuildWithStrip = {{6, 16}, {2, 0}, {2, 45}, {6, 16}, {2, 45}, {6, 100}};
const Writes kBuildWithoutStrip = {{6, 16}, {2, 45}, {6, 100}};

TEST(SectionScreen, TheFirstScreenIsSection13UnderTheEastStripShownOnlyWhenComplete) {
    Sea sea;
    EXPECT_EQ(sea.crtWritesSince(0), (Writes{{2, 0}}));  // start-up hides the picture
    sea.build(13);
    EXPECT_EQ(sea.crtWritesSince(1), kBuildWithStrip);
    EXPECT_EQ(sea.g.s.eastStripDrawn, 1);
    EXPECT_EQ(sea.g.s.westStripDrawn, 0);
    EXPECT_EQ(sea.fx.m.crtRegister(2), 45);
    EXPECT_EQ(sea.fx.m.crtRegister(6), 100);
    EXPECT_FALSE(sea.fx.m.keyboard().heldOff());
}

TEST(SectionScreen, DrawsTheStripOnlyWhenTheShipCrossesIntoTheOtherHalf) {
    Sea sea;
    sea.build(13);
    struct Move {
        int to;
        bool strip;
        int east;
    };
    // One voyage on one Sea, each row starting where the row before ended. Sections 1 to 7 share
    // the west strip and 8 to 13 the east one, so 13 to 1, 7 to 8, 8 to 7 and 1 to 13 change it.
    // The step from 2 to 7 skips sections but stays in its half, so it draws none.
    const Move moves[] = {
        {1, true, 0},                                 // 13 to the right
        {2, false, 0},  {7, false, 0}, {8, true, 1},  // 7 to the right
        {9, false, 1},  {8, false, 1}, {7, true, 0},  // 8 to the left
        {1, false, 0},  {13, true, 1},                // 1 to the left
        {12, false, 1},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.to);
        const std::size_t before = sea.fx.host.crtWrites.size();
        sea.build(move.to);
        EXPECT_EQ(sea.crtWritesSince(before), move.strip ? kBuildWithStrip : kBuildWithoutStrip);
        EXPECT_EQ(sea.g.s.eastStripDrawn, move.east);
        EXPECT_EQ(sea.g.s.westStripDrawn, 1 - move.east);
    }
    // Entering the cavern takes both strips off; the screen after it is 13 with the east strip.
    sea.g.s.eastStripDrawn = sea.g.s.westStripDrawn = 0;
    const std::size_t before = sea.fx.host.crtWrites.size();
    // The voyage ended in 12, in the same half as 13, so without the cleared flags this build
    // would draw no strip.
    sea.build(13);
    EXPECT_EQ(sea.crtWritesSince(before), kBuildWithStrip);
}

TEST(SectionScreen, KeepsTheKeyboardHeldAndThePlayAreaHiddenWhileBuilding) {
    // Notes at each CRT write whether the keyboard is held. It is declared before the Sea so that
    // it outlives the machine that points to it, and its machine pointer is set before setHost
    // because crtWritten follows it.
    struct Watch : HeadlessHost {
        void crtWritten(int reg, int value, std::uint64_t at) override {
            HeadlessHost::crtWritten(reg, value, at);
            heldAtWrites.push_back(machine->keyboard().heldOff());
        }
        Machine* machine = nullptr;
        std::vector<bool> heldAtWrites;
    } watch;
    Sea sea;
    watch.machine = &sea.fx.m;
    sea.fx.m.setHost(&watch);
    sea.build(13);
    // Six writes are the whole of kBuildWithStrip. Start-up's own write went to the earlier host
    // and is not counted.
    EXPECT_EQ(watch.heldAtWrites, std::vector<bool>(6, true));
    EXPECT_FALSE(sea.fx.m.keyboard().heldOff());
}

TEST(SectionScreen, EverySectionTakesItsRulerSegmentAndBlanksItsNeighbours) {
    for (int section = 1; section <= 13; ++section) {
        SCOPED_TRACE(section);
        Sea sea;
        // Without this first build the one under test would draw the strip itself, over the bars
        // painted below.
        sea.build(section <= 7 ? 1 : 13);  // the strip of its half is on the screen
        // Paint every bar between the ruler's ticks, as the ruler blink leaves them.
        Screen& screen = sea.fx.m.screen();
        for (int x = 0; x < kScreenWidth; ++x)
            if (x % 48 != 0) screen.setPixel(x, 1, 1), screen.setPixel(x, 2, 1);
        sea.build(section);

        // The record opens with the left edges of the two bars to blank and then the ruler
        // position; the reads must keep that order.
        ListReader record(sectionRecord(section));
        const int clearX1 = record.next(), clearX2 = record.next(), rulerX = record.next();
        EXPECT_EQ(sea.g.s.rulerX, rulerX);
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool cleared =
                (x >= clearX1 && x <= clearX1 + 46) || (x >= clearX2 && x <= clearX2 + 46);
            // Ticks stand every 48 columns in colour 2 and a cleared bar is the 47 columns between
            // two of them: one starting at x 49 ends at 95, short of the tick at 96. Every other
            // bar must keep the painted colour 1.
            const int want = x % 48 == 0 ? 2 : cleared ? 0 : 1;
            ASSERT_EQ(sea.screen().pixel(x, 1), want) << "x " << x;
            ASSERT_EQ(sea.screen().pixel(x, 2), want) << "x " << x;
        }
    }
}

TEST(SectionScreen, KeepsTheCraterOfTheLastSectionThatHadOne) {
    Sea sea;
    struct Visit {
        int section;
        float craterX, craterY;
    };
    // A row that repeats the pair above it is a section that leaves the crater alone: 12, 8, 7 and
    // 5 still show that of 13, until 4 brings its own. 13 comes back after 1 to show that its pair
    // is set again.
    const Visit visits[] = {
        {13, 106, 173}, {12, 106, 173}, {8, 106, 173},  {7, 106, 173}, {5, 106, 173},
        {4, 109, 123},  {1, 188, 109},  {13, 106, 173}, {2, 213, 183}, {3, 177, 180},
    };
    for (const Visit& visit : visits) {
        sea.build(visit.section);
        EXPECT_EQ(sea.g.s.craterX, visit.craterX) << visit.section;
        EXPECT_EQ(sea.g.s.craterY, visit.craterY) << visit.section;
    }
    sea.build(13);
    // The sprite's left edge lies 8 columns left of craterX: 106 - 8 = 98.
    EXPECT_TRUE(fixture::showsSprite(sea.screen(), 98, 173, sea.g.spr.sprCrater));
}

TEST(SectionScreen, OverlappingSceneryCancelsByExclusiveOr) {
    // Section 6 has rocks at x 138, 150 and 170 on one row; the fixture rock is solid
    // colour 1 across its 76 columns on row 160.
    Sea sea;
    sea.build(6);
    struct Column {
        int x, rocks;
    };
    // The rocks cover x 138 to 213, 150 to 225 and 170 to 245. At 180 all three overlap and 1 ^ 1
    // ^ 1 leaves 1; at 160 only two do and the pixel goes dark.
    for (const Column c :
         {Column{145, 1}, Column{160, 2}, Column{180, 3}, Column{220, 2}, Column{240, 1}}) {
        EXPECT_EQ(sea.screen().pixel(c.x, 160), c.rocks % 2) << c.x;
    }
}

TEST(SectionScreen, SkipsSunkEnemiesAndDrawsTheOthersAsLookB) {
    Sea sea;
    // Index 132 is ship 2 of section 13: ten times the section plus the ship's number.
    sea.g.s.enemyDown[132] = 1;
    sea.build(13);
    EXPECT_TRUE(fixture::showsSprite(sea.screen(), 50, 165, sea.g.spr.sprEnemyB));
    EXPECT_TRUE(fixture::showsSprite(sea.screen(), 200, 163, sea.g.spr.sprEnemyB));
    const Sprite empty{10, 13, std::vector<std::uint8_t>(130, 0)};
    EXPECT_TRUE(fixture::showsSprite(sea.screen(), 70, 165, empty));

    sea.g.s.enemyDown[121] = sea.g.s.enemyDown[122] = sea.g.s.enemyDown[123] = 1;
    sea.build(12);
    for (int k = 1; k <= kShipsPerSection; ++k) {
        // A sunk ship keeps its coordinates, so they still tell where nothing may be drawn.
        EXPECT_TRUE(fixture::showsSprite(sea.screen(), static_cast<int>(sea.g.s.enemyX[120 + k]),
                                         static_cast<int>(sea.g.s.enemyY[120 + k]), empty))
            << k;
    }
}

TEST(SectionScreen, DrawsTheShipAtItsFacingsPlace) {
    struct Case {
        int facingLeft;
        float shipX, shipY;
        int drawnX, drawnY;
    };
    // Rounding comes after the shift for facing left: 100.5 + 3 = 103.5 gives 104, and 60.5 - 2 =
    // 58.5 gives 59.
    const Case cases[] = {
        {0, 150, 40, 150, 40},
        {1, 150, 40, 153, 38},
        {0, 100.5f, 60.4f, 101, 60},  // halves away from zero
        {1, 100.5f, 60.5f, 104, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facingLeft);
        Sea sea;
        sea.g.s.facingLeft = c.facingLeft;
        sea.g.s.headingRight = 1 - c.facingLeft;
        sea.g.s.shipX = c.shipX;
        sea.g.s.shipY = c.shipY;
        sea.build(13);
        const Sprite& ship = c.facingLeft ? sea.g.spr.sprShipLeft : sea.g.spr.sprShipRight;
        EXPECT_TRUE(fixture::showsSprite(sea.screen(), c.drawnX, c.drawnY, ship));
        // Drawing it once more removes it: the frame loop relies on that.
        drawShip(sea.g);
        const Sprite empty{ship.width, ship.height,
                           std::vector<std::uint8_t>(ship.pixels.size(), 0)};
        EXPECT_TRUE(fixture::showsSprite(sea.screen(), c.drawnX, c.drawnY, empty));
    }
}

TEST(SectionScreen, PrintsTheStatusLineOnRow25WithoutALineEnd) {
    Sea sea;
    sea.g.s.score = 1200;
    sea.g.s.shipsLeft = 4;
    sea.build(13);
    std::string row;
    for (int column = 2; column <= 39; ++column) row += Text::readCell(sea.screen(), 25, column);
    // The 12 + 16 + 10 characters fill columns 2 to 39 exactly. The cursor then rests on column 40
    // of the same row, which a line end would have moved.
    EXPECT_EQ(row, "SCORE = 1200" + std::string(16, ' ') + "SHIPS = 4 ");
    EXPECT_EQ(sea.fx.m.text().row(), 25);
    EXPECT_EQ(sea.fx.m.text().column(), 40);
}

TEST(SectionScreen, ResetsThePerScreenState) {
    Sea sea;
    GameState& s = sea.g.s;
    // Start from values other than 0, or the checks below would hold without the build doing
    // anything.
    s.caveTargetHit = s.inCave = 1;
    s.flyerActive = s.torpedoActive = s.enemyShotActive = s.bombActive = 1;
    s.eruptionActive = 1;
    s.enemyFrame = 3;
    s.shakePhase = 2;
    sea.fx.m.crtWrite(2, 46);  // a shake under way
    sea.build(13);
    EXPECT_EQ(s.caveTargetHit + s.inCave, 0);
    EXPECT_EQ(s.flyerActive + s.torpedoActive + s.enemyShotActive + s.bombActive, 0);
    EXPECT_EQ(s.eruptionActive + s.eruptionReset, 0);
    EXPECT_EQ(s.enemyFrame + s.shakePhase, 0);
    EXPECT_EQ(sea.fx.m.crtRegister(2), 45);
}

// Builds the section twice, the second time with the object's sprite blanked: the two
// screens must differ by exactly the sprite at (x, y).
void expectObjectAt(int section, Sprite SpriteSet::*object, int x, int y) {
    // Drawing is by exclusive or, so combining the two screens the same way cancels the scenery
    // they share and leaves the object's own pixels, even where it overlaps a rock.
    SCOPED_TRACE(section);
    Sea with, without;
    Sprite& blanked = without.g.spr.*object;
    // Width and height stay, so the builder still draws the object, but zeros change no pixel.
    std::fill(blanked.pixels.begin(), blanked.pixels.end(), 0);
    with.build(section);
    without.build(section);
    const Sprite& sprite = with.g.spr.*object;
    for (int py = 0; py < kScreenHeight; ++py) {
        for (int px = 0; px < kScreenWidth; ++px) {
            const bool inside =
                px >= x && px < x + sprite.width && py >= y && py < y + sprite.height;
            const int want = inside ? sprite.at(px - x, py - y) : 0;
            ASSERT_EQ(with.screen().pixel(px, py) ^ without.screen().pixel(px, py), want)
                << px << "," << py;
        }
    }
}

TEST(SectionScreen, DrawsTheFixedObjectOfItsSection) {
    expectObjectAt(5, &SpriteSet::sprSection5Object, 30, 160);
    expectObjectAt(6, &SpriteSet::sprSection6Object, 285, 179);
    expectObjectAt(7, &SpriteSet::sprSection7Object, 90, 139);
    expectObjectAt(13, &SpriteSet::sprDiver, 227, 157);

    Sea nine;
    nine.build(9);
    // Nineteen rings stand 4 rows apart with their centres at x 70, so x 72 lies on the outline
    // and x 70 in the hollow middle.
    for (int y = 112; y <= 184; y += 4) {
        EXPECT_EQ(nine.screen().pixel(72, y), 1) << y;  // ring outline, radius 2
        EXPECT_EQ(nine.screen().pixel(70, y), 0) << y;  // not filled
    }

    Sea ten;
    ten.build(10);
    std::string caption;
    for (int column = 12; column < 12 + 17; ++column)
        caption += Text::readCell(ten.screen(), 20, column);
    EXPECT_EQ(caption, "U.S.S. STORMWATCH");
    EXPECT_EQ(ten.fx.m.text().row(), 25);  // the status line came after the caption
}

TEST(SectionScreen, DrawsThePictureFromTheMiddleOfTheLeftEdgeAndFillsAfterIt) {
    Sea sea;
    // Section 7's one fill, at (5,195), colour 2 up to colour 2.
    sea.dir.setPicture(7, "C2R8BM0,190R10D9L10U9");
    sea.build(7);
    for (int x = 0; x <= 8; ++x) EXPECT_EQ(sea.screen().pixel(x, 100), 2) << x;
    EXPECT_EQ(sea.screen().pixel(9, 100), 0);
    EXPECT_EQ(sea.screen().pixel(5, 191), 2);  // filled inside the box
    EXPECT_EQ(sea.screen().pixel(12, 191), 0);
}

}  // namespace
}  // namespace seaward
