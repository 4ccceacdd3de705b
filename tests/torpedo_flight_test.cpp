#include <gtest/gtest.h>

#include "hostiles/hostiles.h"
#include "play/play.h"
#include "sea_harness.h"
#include "services/run_end.h"
#include "support/dive_game.h"
#include "support/fixture_assets.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

bool playAreaEmpty(const HazardScene& sc) {
    for (int y = 31; y < 192; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (sc.pixel(x, y) != 0) return false;
    return true;
}

// A torpedo fired from a ship heading right at (shipX, 40) runs along y = 50.
void fireRight(HazardScene& sc, float shipX) {
    sc.g.s.shipX = shipX;
    sc.g.s.shipY = 40;
    sc.g.s.headingRight = 1;
    sc.g.s.key = " ";
}

int countTones(const HazardScene& sc, int hz) {
    int n = 0;
    for (const ToneRecord& t : sc.host.tones) n += t.frequencyHz == hz;
    return n;
}

TEST(TorpedoFlight, LaunchMovesAtOnceAndKeepsItsHeight) {
    HazardScene sc;
    fireRight(sc, 100);
    updateTorpedo(sc.g);
    EXPECT_EQ(sc.g.s.torpedoActive, 1);
    EXPECT_EQ(sc.g.s.torpedoX, 138);
    EXPECT_EQ(sc.g.s.torpedoY, 50);
    EXPECT_EQ(sc.toneFrequencies(), (std::vector<int>{1000, 175}));
    sc.g.s.key = "";
    sc.g.s.shipY = 90;  // steering after the launch leaves the torpedo's height alone
    updateTorpedo(sc.g);
    EXPECT_EQ(sc.g.s.torpedoX, 141);
    EXPECT_EQ(sc.g.s.torpedoY, 50);
    // Exactly one image, at the recorded place: the launch image was removed by the move.
    int lit = 0;
    for (int y = 31; y < 192; ++y)
        for (int x = 0; x < kScreenWidth; ++x) lit += sc.pixel(x, y) != 0;
    EXPECT_EQ(lit, 5);
    EXPECT_EQ(sc.pixel(142, 51), 3);
}

TEST(TorpedoFlight, HeadingLeftRunsLeft) {
    HazardScene sc;
    sc.g.s.shipX = 100, sc.g.s.shipY = 40, sc.g.s.headingRight = 0, sc.g.s.fireA = -1;
    updateTorpedo(sc.g);
    EXPECT_EQ(sc.g.s.torpedoX, 92);
    EXPECT_EQ(sc.g.s.torpedoDX, -3);
}

TEST(TorpedoFlight, NearTheEdgeItEndsOnItsFirstMove) {
    struct Case {
        int headingRight;
        float shipX;
        bool endsAtOnce;
    };
    for (const Case c :
         {Case{1, 273, true}, Case{1, 272, false}, Case{0, 17, true}, Case{0, 18, false}}) {
        SCOPED_TRACE(testing::Message() << "heading " << c.headingRight << " x " << c.shipX);
        HazardScene sc;
        sc.g.s.shipX = c.shipX, sc.g.s.shipY = 40, sc.g.s.headingRight = c.headingRight;
        sc.g.s.key = " ";
        updateTorpedo(sc.g);
        EXPECT_EQ(sc.g.s.torpedoActive, c.endsAtOnce ? 0 : 1);
        if (c.endsAtOnce) {
            const float launchX = c.headingRight ? c.shipX + 35 : c.shipX - 5;
            EXPECT_EQ(sc.toneFrequencies(),
                      (std::vector<int>{1000, static_cast<int>(launchX) + 40}));
            EXPECT_TRUE(playAreaEmpty(sc));
        }
    }
}

TEST(TorpedoFlight, EndingFollowedByANewLaunchInTheSameKey) {
    HazardScene sc;
    fireRight(sc, 273);
    updateTorpedo(sc.g);
    ASSERT_EQ(sc.g.s.torpedoActive, 0);
    updateTorpedo(sc.g);  // the second call of the pass sees the same key
    EXPECT_EQ(sc.g.s.torpedoActive, 0);
    EXPECT_EQ(countTones(sc, 1000), 2);
}

TEST(TorpedoFlight, ShootingTheFlyerScoresWithoutATone) {
    HazardScene sc;
    GameState& s = sc.g.s;
    // A flyer sweeping across the torpedo's row y = 50: path step 20 puts it at y = 50.
    s.flyerActive = 1, s.flyerKind = 2, s.flyerStep = 20;
    s.flyerX = s.sinePath[20], s.flyerY = 50;
    sc.m.putSprite(s.flyerX, s.flyerY, sc.g.spr.sprFlyerA);
    fireRight(sc, std::round(s.flyerX) - 55);
    for (int call = 0; call < 20 && s.torpedoActive + (call == 0) > 0; ++call) {
        updateTorpedo(sc.g);
        sc.g.s.key = "";
    }
    EXPECT_EQ(s.torpedoActive, 0);
    EXPECT_EQ(s.flyerActive, 0);
    EXPECT_EQ(s.score, 100);
    EXPECT_EQ(countTones(sc, 100), 0);
    EXPECT_TRUE(playAreaEmpty(sc));
}

TEST(TorpedoFlight, ShootingTheBombScoresWithTheLowTone) {
    HazardScene sc;
    GameState& s = sc.g.s;
    s.bombActive = 1, s.bombX = 200, s.bombY = 45;
    sc.m.putSprite(s.bombX, s.bombY, sc.g.spr.sprBomb);
    fireRight(sc, 140);
    for (int call = 0; call < 20 && (call == 0 || s.torpedoActive == 1); ++call) {
        updateTorpedo(sc.g);
        sc.g.s.key = "";
    }
    EXPECT_EQ(s.bombActive, 0);
    EXPECT_EQ(s.score, 100);
    ASSERT_FALSE(sc.host.tones.empty());
    EXPECT_EQ(sc.host.tones.back(), (ToneRecord{sc.host.tones.back().startMicros, 100, 32}));
    EXPECT_TRUE(playAreaEmpty(sc));
}

// A torpedo that moves onto a lit pixel at (x, y) with its first probe, over a flyer at
// (150, 50) or a bomb at (200, 100): both boxes leave out their bounds.
TEST(TorpedoFlight, TheHitBoxesOfTheFlyerAndTheBomb) {
    struct Case {
        bool flyer;
        int x, y;
        bool hits;
    };
    const Case cases[] = {
        {true, 145, 50, false},   {true, 146, 50, true},   {true, 164, 50, true},
        {true, 165, 50, false},   {true, 150, 45, false},  {true, 150, 46, true},
        {true, 150, 59, true},    {true, 150, 60, false},  {false, 195, 100, false},
        {false, 196, 100, true},  {false, 214, 100, true}, {false, 215, 100, false},
        {false, 200, 95, false},  {false, 200, 96, true},  {false, 200, 114, true},
        {false, 200, 115, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.flyer ? "flyer" : "bomb") << " hit at (" << c.x << ", " << c.y << ")");
        HazardScene sc;
        GameState& s = sc.g.s;
        if (c.flyer) {
            s.flyerActive = 1, s.flyerKind = 2, s.flyerStep = 20;
            s.sinePath[20] = 150;
            s.flyerX = 150, s.flyerY = 50;
        } else {
            s.bombActive = 1, s.bombX = 200, s.bombY = 100;
        }
        s.torpedoActive = 1, s.torpedoDX = 3, s.torpedoX = static_cast<float>(c.x - 3);
        s.torpedoY = static_cast<float>(c.y);
        sc.m.putSprite(s.torpedoX, s.torpedoY, sc.g.spr.sprDot);
        sc.m.screen().setPixel(c.x, c.y, 2);
        updateTorpedo(sc.g);
        EXPECT_EQ(s.torpedoActive, 0);  // the lit pixel stops it either way
        EXPECT_EQ(c.flyer ? s.flyerActive : s.bombActive, c.hits ? 0 : 1);
        EXPECT_EQ(s.score, c.hits ? 100 : 0);
        EXPECT_EQ(countTones(sc, 100), c.hits && !c.flyer ? 1 : 0);
    }
}

TEST(TorpedoFlight, TheFlyerGoesBeforeTheBombWhenBothCoverTheHit) {
    HazardScene sc;
    GameState& s = sc.g.s;
    s.flyerActive = 1, s.flyerKind = 1, s.flyerStep = 20;
    s.flyerX = s.sinePath[20], s.flyerY = 50;
    s.bombActive = 1, s.bombX = std::round(s.flyerX), s.bombY = 46;
    sc.m.putSprite(s.bombX, s.bombY, sc.g.spr.sprBomb);
    sc.m.putSprite(s.flyerX, s.flyerY, sc.g.spr.sprFlyerC);
    fireRight(sc, s.bombX - 50);
    for (int call = 0; call < 20 && (call == 0 || s.torpedoActive == 1); ++call) {
        updateTorpedo(sc.g);
        sc.g.s.key = "";
    }
    EXPECT_EQ(s.flyerActive, 0);
    EXPECT_EQ(s.bombActive, 1);
    EXPECT_EQ(s.score, 100);
}

TEST(TorpedoFlight, AnEnemyShipOnlyStopsIt) {
    HazardScene sc;
    GameState& s = sc.g.s;
    const std::size_t j = slot(13, 2);
    s.enemyX[j] = 220, s.enemyY[j] = 44;
    sc.m.putSprite(220, 44, sc.g.spr.sprEnemyB);
    const Page withEnemy = sc.page();
    fireRight(sc, 150);
    for (int call = 0; call < 40 && (call == 0 || s.torpedoActive == 1); ++call) {
        updateTorpedo(sc.g);
        sc.g.s.key = "";
    }
    EXPECT_EQ(s.torpedoActive, 0);
    EXPECT_EQ(s.torpedoX, 218);  // stopped where its far probes reach the ship
    EXPECT_EQ(s.enemyDown[j], 0);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(sc.page(), withEnemy);
}

TEST(TorpedoFlight, BelowTheScreenItReadsOffScreenAndStops) {
    HazardScene sc;
    fireRight(sc, 100);
    sc.g.s.shipY = 186;  // torpedo row 196: its lower probes read row 200
    updateTorpedo(sc.g);
    EXPECT_EQ(sc.g.s.torpedoActive, 0);
    EXPECT_EQ(sc.g.s.score, 0);
}

// The fixture's section 13 is open water down to the status line: the ship sinks as far as
// it may and fires there, and the torpedo runs along the bottom until the line stops it.
TEST(TorpedoFlight, FiredFromTheLowestPlaceItRunsAlongTheBottom) {
    test::DiveGame game(70);
    GameState& s = game.s();
    s.shipX = 200, s.shipY = 50, s.shipSpeed = 0;
    s.facingLeft = 1, s.headingRight = 0;
    float lowestShip = 0;
    std::vector<float> torpedoXs;
    game.fx.host.onKeyRead = [&](Machine& m, std::uint64_t n) {
        lowestShip = std::max(lowestShip, s.shipY);
        if (s.torpedoActive == 1) {
            EXPECT_EQ(s.torpedoY, 195);
            torpedoXs.push_back(s.torpedoX);
        }
        m.keyboard().type(n <= 50 ? "2" : n == 51 ? " " : "");
    };
    const RunResult end = game.playToEnd(Next::BuildSection);
    EXPECT_EQ(end.outcome, Outcome::Stopped) << end.message;
    EXPECT_EQ(lowestShip, 185);
    EXPECT_EQ(s.shipsLeft, 5);
    ASSERT_FALSE(torpedoXs.empty());
    EXPECT_EQ(torpedoXs.front(), 200 - 5 - 6);
    EXPECT_LT(torpedoXs.back(), 100);
}

// In a game: fired at the end of one pass, the torpedo is launched at the top of the next
// and has made both of that pass's moves when its controls are read again.
TEST(TorpedoFlight, InAPassItMovesTwice) {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path(), parseKeyScript("3 space"), 10);
    std::vector<std::pair<float, float>> seen;  // (shipX, torpedoX) at each reading
    fx.host.onKeyRead = [&](Machine&, std::uint64_t) {
        seen.emplace_back(fx.g.s.shipX, fx.g.s.torpedoActive ? fx.g.s.torpedoX : -1.0f);
    };
    runGame(fx.g);
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[2].second, -1);                      // reading 3 takes the fire key
    EXPECT_EQ(seen[3].second, seen[3].first + 35 + 6);  // the ship has not moved since
    EXPECT_EQ(seen[4].second, seen[3].second + 6);
}

// The same rules in the game's own loop: the controls of a reading serve both calls of the
// next pass, also when the ship left the section in between.
TEST(TorpedoFlight, AcrossAPassAndAnEdgeInTheGame) {
    struct Case {
        const char* name;
        const char* script;
        float shipX, speed;
        int launches;  // launch tones before reading 2
        int section, active;
        float torpedoX;
    };
    const Case cases[] = {
        {"ended at once, launched again by the second call", "1 space\n", 273, 0, 2, 10, 0, 311},
        {"button A the same way", "1 button A\n", 273, 0, 2, 10, 0, 311},
        {"fired in the pass that crosses the edge", "1 space\n", 279, 3, 1, 11, 1, 46},
        {"button A across the edge", "1 button A\n", 279, 3, 1, 11, 1, 46},
        {"no fire, no torpedo", "1 4\n", 200, 0, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sea::SeaRig rig(c.script, 2);
        rig.sinkEveryEnemy();
        rig.g.s.shipX = c.shipX;
        rig.g.s.shipSpeed = c.speed;
        std::size_t tonesAtRead1 = 0;
        std::size_t tonesAtRead2 = 0;
        rig.host.onKeyRead = [&](Machine&, std::uint64_t n) {
            (n == 1 ? tonesAtRead1 : tonesAtRead2) = rig.host.tones.size();
            rig.atReads.push_back(rig.g.s);
        };
        rig.newScreen();
        rig.play();
        ASSERT_EQ(rig.atReads.size(), 2u);
        int launches = 0;
        for (std::size_t i = tonesAtRead1; i < tonesAtRead2; ++i)
            launches += rig.host.tones[i] == ToneRecord{rig.host.tones[i].startMicros, 1000, 32};
        EXPECT_EQ(launches, c.launches);
        const GameState& at2 = rig.atReads[1];
        EXPECT_EQ(at2.section, c.section);
        EXPECT_EQ(at2.torpedoActive, c.active);
        if (c.launches > 0) {
            EXPECT_EQ(at2.torpedoX, c.torpedoX);
        }
    }
}

}  // namespace
}  // namespace seaward
