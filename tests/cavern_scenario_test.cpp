/*
 * Plays the whole game through DiveGame instead of calling single frame steps, to check what
 * entering, losing a ship in, and quitting the cavern leave in the game state, on the screen and
 * in DATA.TXT. Keys come from the onKeyRead hook, which looks at the state at each reading and
 * types what the situation needs. A limit on readings ends runs that would otherwise go on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "finale/finale.h"
#include "services/run_end.h"
#include "support/dive_game.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

using test::DiveGame;

// A number is written with a blank or a minus in front and a blank behind, so 700 becomes " 700 ".
std::string numberItem(int n) {
    return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

// Pads to the zone width but adds at least one blank, so an item that fills its zone still stays
// apart from the next.
std::string padTo(std::string s, std::size_t width) {
    s.resize(std::max(width, s.size() + 1), ' ');
    return s;
}

TEST(CavernScenario, QuitInTheCavernHandsOverLevelAndSection) {
    struct Case {
        int level, caveSection, expectLevel, expectSection;
    };
    // Entering adds one to the section, and section 6 becomes section 0 of the next level: 1/5 is
    // handed over as 2/0.
    for (const Case c : {Case{1, -1, 1, 0}, Case{2, 2, 2, 3}, Case{1, 5, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.caveSection);
        DiveGame d;
        GameState& s = d.s();
        s.level = c.level;
        s.caveSection = c.caveSection;
        s.score = 700;
        d.fx.host.onKeyRead = [&](Machine& m, std::uint64_t) {
            if (s.inCave == 1) m.keyboard().type("Q");
        };
        const RunResult r = d.playToEnd(Next::BuildSection);
        EXPECT_EQ(r.outcome, Outcome::HandedOver) << r.message;
        EXPECT_EQ(s.shipsLeft, -1);
        EXPECT_EQ(test::readWholeFile(d.dir.file("DATA.TXT")),
                  "FIXTURE\r\n" + padTo(numberItem(700), 14) +
                      padTo(numberItem(c.expectLevel), 14) + numberItem(c.expectSection) +
                      "\r\n\x1a");
    }
}

TEST(CavernScenario, ALostDiverRestartsAtItsStartInTheSamePhase) {
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        DiveGame d(3000);
        GameState& s = d.s();
        struct Restart {
            float x, y;
            int caveTargetHit;
            std::uint64_t reading;
        };
        std::optional<Restart> restart;
        d.fx.host.onKeyRead = [&](Machine& m, std::uint64_t reading) {
            if (s.inCave != 1) return;
            // Kept from the first reading after the loss, before that frame's move, so the
            // position seen is the exact restart. Later readings must not overwrite it.
            if (s.shipsLeft == 4 && !restart)
                restart = {s.shipX, s.shipY, s.caveTargetHit, reading};
            // Once a ship is lost no more keys are typed, and the diver just sinks from its start.
            if (s.shipsLeft != 5) return;
            if (phase == 0) {
                // Along the right-hand side, where nothing stands, up into the rock.
                m.keyboard().type(s.shipX < 297 ? "6" : "8");
            } else {
                // Moving left from the start leads into a target's zone; after that hit the diver
                // is steered up into the rock to lose the ship in the second phase.
                m.keyboard().type(s.caveTargetHit == 0 ? "4" : "8");
            }
        };
        if (phase == 0) {
            // Without a hit the floor holds the diver for good, so this run ends only when the
            // 3000 readings are used up.
            EXPECT_THROW(d.playToNextScreen(), RunEnded);
            EXPECT_EQ(s.shipY, 173);  // resting on the floor, where nothing is touched
        } else {
            d.playToNextScreen();
            ASSERT_TRUE(restart);
            // 160 + 27 x 0.5 passes the floor in the 27th frame, the restart's frame first.
            EXPECT_EQ(d.fx.m.keyReads() - restart->reading + 1, 27u);
        }
        ASSERT_TRUE(restart);
        EXPECT_EQ(restart->x, 265);
        EXPECT_EQ(restart->y, 160);
        EXPECT_EQ(restart->caveTargetHit, phase);
        EXPECT_EQ(s.shipsLeft, 4);
        EXPECT_EQ(s.score, phase == 0 ? 0 : 500);
    }
}

TEST(CavernScenario, TheSetUpCountsSectionsAndLevels) {
    struct Case {
        int level, caveSection, expectLevel, expectSection;
        bool targetsOfferedAgain;
    };
    for (const Case c :
         {Case{1, -1, 1, 0, false}, Case{1, 4, 1, 5, false}, Case{1, 5, 2, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.caveSection);
        // With no readings allowed, enterCave does its set-up and the first frame up to the
        // keyboard, then throws. What is checked below is the state at that moment.
        DiveGame d(0);
        GameState& s = d.s();
        s.level = c.level;
        s.caveSection = c.caveSection;
        s.score = 1200;
        // Target 6 stays uncleared as a control: it must be shown in each case, while target 1
        // comes back only when the level goes up.
        for (std::size_t i = 1; i <= 5; ++i) s.caveTargetCleared[i] = 1;
        s.torpedoActive = s.bombActive = s.enemyShotActive = s.flyerActive = 1;
        EXPECT_THROW(enterCave(d.fx.g), RunEnded);
        EXPECT_EQ(s.level, c.expectLevel);
        EXPECT_EQ(s.caveSection, c.expectSection);
        EXPECT_EQ(s.caveTargetCleared[1], c.targetsOfferedAgain ? 0 : 1);
        EXPECT_EQ(s.caveTargetCleared[6], 0);
        EXPECT_EQ(s.torpedoActive + s.bombActive + s.enemyShotActive + s.flyerActive, 0);
        EXPECT_EQ(s.section, 13);
        EXPECT_EQ(s.inCave, 1);
        EXPECT_EQ(d.fx.m.crtRegister(2), 45);

        const Screen& screen = d.fx.m.screen();
        auto row = [&](int r, int from, int to) {
            std::string out;
            for (int col = from; col <= to; ++col) out += Text::readCell(screen, r, col);
            return out;
        };
        EXPECT_EQ(row(1, 5, 14), "LEVEL = " + std::to_string(c.expectLevel) + " ");
        EXPECT_EQ(row(1, 25, 36), "SECTION = " + std::to_string(c.expectSection) + " ");
        EXPECT_EQ(row(25, 2, 14), "SCORE = 1200 ");
        EXPECT_EQ(row(25, 30, 38), "SHIPS = 5");
        // The first frame's blink shows the targets still offered.
        EXPECT_EQ(screen.pixel(roundCoord(s.caveTargetX[6]) + 20, roundCoord(s.caveTargetY[6]) + 2),
                  3);
        EXPECT_EQ(screen.pixel(roundCoord(s.caveTargetX[1]) + 20, roundCoord(s.caveTargetY[1]) + 2),
                  c.targetsOfferedAgain ? 3 : 0);
    }
}

}  // namespace
}  // namespace seaward
