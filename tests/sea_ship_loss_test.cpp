/*
 * Checks what the loss of a ship does to the state, the screen, the sound and the random numbers.
 * Most tests set up a rig, build its screen and call loseShip directly; the last one plays until
 * the game hands over. Images are put on the screen by exclusive or, so a moving object has to be
 * drawn after newScreen and at the place the state gives, or the page comparison after the loss
 * would find remains. The flash sequence is written down once and shared by the direct and the
 * played tests.
 */
#include <gtest/gtest.h>

#include "finale/finale.h"
#include "sea_harness.h"

namespace seaward::sea {
namespace {

std::vector<int> backgroundColours(const HeadlessHost& host) {
    std::vector<int> colours;
    for (const auto& b : host.backgrounds) colours.push_back(b.colour);
    return colours;
}

std::vector<int> flashColours(int losses) {
    std::vector<int> colours;
    // Each loss gives nine pairs of colours 1 and 4 and then 0, which is 19 entries; five losses
    // give 95.
    for (int loss = 0; loss < losses; ++loss) {
        for (int i = 0; i < 9; ++i) colours.insert(colours.end(), {1, 4});
        colours.push_back(0);
    }
    return colours;
}

TEST(SeaShipLoss, FlashesNineTimesDrawsNineHundredNumbersAndSoundsOneTone) {
    SeaRig rig;
    rig.g.s.shipsLeft = 3;
    rig.g.s.shipLost = 1;
    rig.newScreen();
    // The zero-length tones are counted below, so the host has to record them as well.
    rig.host.recordSilences = true;
    EXPECT_EQ(loseShip(rig.g), Next::FrameLoop);
    EXPECT_EQ(backgroundColours(rig.host), flashColours(1));
    EXPECT_EQ(rig.m.rnd().draws, 900u);
    std::vector<ToneRecord> audible;
    int silences = 0;
    for (const auto& t : rig.host.tones) {
        if (t.durationUnits == 0) {
            ++silences;
        } else {
            audible.push_back(t);
        }
    }
    // This is a lower bound, while the audible tones are counted exactly: there must be a single
    // one.
    EXPECT_GE(silences, 900);
    ASSERT_EQ(audible.size(), 1u);
    EXPECT_EQ(audible[0].frequencyHz, 100);
    EXPECT_EQ(audible[0].durationUnits, 32);
    // The tone follows the last colour change.
    EXPECT_GE(audible[0].startMicros, rig.host.backgrounds.back().atMicros);
    EXPECT_EQ(rig.g.s.shipLost, 0);
    EXPECT_EQ(rig.g.s.shipsLeft, 2);
    // The keyboard must be released again at the end, or the next ship could not be steered.
    EXPECT_FALSE(rig.m.keyboard().heldOff());
}

TEST(SeaShipLoss, TakesEveryMovingObjectOffAndBringsAFreshShip) {
    // Both facings are tried because the two ship images differ and are drawn at different
    // offsets; the lost ship must come off with the image it was put on with.
    for (int facingLeft : {0, 1}) {
        SeaRig rig;
        auto& s = rig.g.s;
        s.shipX = 210;
        s.shipY = 120;
        s.facingLeft = facingLeft;
        s.headingRight = 1 - facingLeft;
        s.shipSpeed = 0;
        rig.newScreen();
        const auto& spr = rig.g.spr;
        s.bombActive = 1, s.bombX = 40, s.bombY = 70;
        rig.m.putSprite(s.bombX, s.bombY, spr.sprBomb);
        // The half in x checks that putting the shot on and taking it off round the same way. A
        // difference of one pixel would leave traces of both.
        s.enemyShotActive = 1, s.enemyShotX = 60.5f, s.enemyShotY = 90;
        rig.m.putSprite(s.enemyShotX, s.enemyShotY, spr.sprDot);
        s.torpedoActive = 1, s.torpedoX = 250, s.torpedoY = 130;
        rig.m.putSprite(s.torpedoX, s.torpedoY, spr.sprDot);
        // The flyer's previous place is stale: it goes where the image is now.
        s.flyerActive = 1, s.flyerKind = 2, s.flyerX = 120, s.flyerY = 60;
        s.flyerPrevX = 10, s.flyerPrevY = 150;
        rig.m.putSprite(s.flyerX, s.flyerY, spr.sprFlyerA);

        EXPECT_EQ(loseShip(rig.g), Next::FrameLoop);
        EXPECT_EQ(s.bombActive + s.enemyShotActive + s.torpedoActive + s.flyerActive, 0);
        EXPECT_EQ(s.shipX, 160);
        EXPECT_EQ(s.shipY, 50);
        EXPECT_EQ(s.headingRight, 1);
        EXPECT_EQ(s.facingLeft, 0);
        EXPECT_EQ(s.shipSpeed, 3);
        // The fresh ship appears in the section where the old one was lost.
        EXPECT_EQ(s.section, 10);
        // The page must equal one with the fresh ship and no moving object. An object that was
        // merely marked inactive, with its image left behind, would show up here.
        EXPECT_EQ(pageDifference(rig.m.screen(), rig.expectedScreen()), "") << facingLeft;
    }
}

TEST(SeaShipLoss, ShowsTheShipsLeftInTheStatusLine) {
    SeaRig rig;
    rig.newScreen();
    loseShip(rig.g);
    EXPECT_EQ(rig.g.s.shipsLeft, 4);
    // "SHIPS =" from column 30, then " 4 ", the cursor left behind it.
    std::string field;
    for (int column = 30; column <= 39; ++column)
        field += Text::readCell(rig.m.screen(), 25, column);
    EXPECT_EQ(field, "SHIPS = 4 ");
    EXPECT_EQ(rig.m.text().row(), 25);
    EXPECT_EQ(rig.m.text().column(), 30 + 7 + 3);
}

TEST(SeaShipLoss, InTheCavernOnlyTheCommonPartRuns) {
    SeaRig rig;
    auto& s = rig.g.s;
    s.inCave = 1;
    s.shipX = 77, s.shipY = 99, s.headingRight = 0, s.facingLeft = 1, s.shipSpeed = 2;
    // The picture is kept from before the loss because the cavern branch must leave it alone.
    const Screen before = rig.m.screen();
    loseShip(rig.g);
    EXPECT_EQ(s.shipsLeft, 4);
    EXPECT_EQ(s.shipX, 77);
    EXPECT_EQ(s.shipY, 99);
    EXPECT_EQ(s.headingRight, 0);
    EXPECT_EQ(s.shipSpeed, 2);
    // Rows 31 to 190 are compared, which leaves out the status line: text row 25 starts at pixel
    // row 192.
    EXPECT_EQ(litPixels(rig.m.screen(), 0, 31, 319, 190), litPixels(before, 0, 31, 319, 190));
}

TEST(SeaShipLoss, TheLastShipEndsTheGameWithoutShowingZeroShips) {
    struct Case {
        const char* name;
        const char* script;
        int losses;
        int shipsLeft;
    };
    const Case cases[] = {
        {"five ships into a rock", "", 5, 0},
        {"Q", "3 Q\n", 1, -1},
    };
    for (const Case& c : cases) {
        SeaRig rig(c.script, 5000);
        // The hand-over needs an existing DATA.TXT with a first line to keep and a main program to
        // start.
        rig.writeFile("DATA.TXT", "7\r\n\x1a");
        rig.writeFile("MORVANTE.EXE", "");
        // Only an executable main program can be started.
        std::filesystem::permissions(rig.dir / "MORVANTE.EXE", std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        // The rock reaches from row 31 to the bottom, so no depth leads past it. The first ship
        // meets it from x 150 and each fresh one from x 160, without any key.
        rig.rocks.push_back({195, 31, 205, 199, 1});
        rig.newScreen();
        const RunResult result = rig.play();
        EXPECT_EQ(result.outcome, Outcome::HandedOver) << c.name << ": " << result.message;
        EXPECT_EQ(rig.g.s.shipsLeft, c.shipsLeft) << c.name;
        EXPECT_EQ(backgroundColours(rig.host), flashColours(c.losses)) << c.name;
        // Sailing may draw random numbers too, so 900 for each loss is the least there can be.
        EXPECT_EQ(rig.m.rnd().draws >= 900u * static_cast<unsigned>(c.losses), true) << c.name;
    }
}

}  // namespace
}  // namespace seaward::sea
