// Whole games on the fixture assets, from start-up, driven by key scripts.
#include <gtest/gtest.h>

#include <memory>

#include "sea_harness.h"
#include "services/text.h"
#include "support/fixture_assets.h"

namespace seaward::fixture {
namespace {

// Cells are read by column number from 1, so index i of the result is column i + 1, and substr(29)
// in the tests below starts at column 30.
std::string statusLine(const Screen& screen) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column)
        line += Text::readCell(screen, kTextRows, column);
    return line;
}

using sea::fileBytes;
using sea::kCheckFile;
using sea::resultLine;
const std::string& kEof = sea::kEndOfFile;

// One game from start-up: the state and the status line at every keyboard reading.
struct PlayedGame {
    // The whole game is played inside the constructor, and a test then inspects what was recorded.
    // maxReads bounds a game that does not reach the hand-over; such a game ends with
    // Outcome::Stopped.
    explicit PlayedGame(const std::string& script, std::uint64_t maxReads,
                        FixtureAssets assets = {})
        : dir(std::move(assets)),
          fx(std::make_unique<FixtureGame>(dir.path(), parseKeyScript(script), maxReads)) {
        // The hook captures this, so a PlayedGame must stay where it was built. It records before
        // the key of that reading acts: with "1 S" typed, reading 1 still has speed 3 and reading
        // 2 has speed 0.
        fx->host.onKeyRead = [this](Machine& m, std::uint64_t) {
            atReads.push_back(fx->g.s);
            statusAtReads.push_back(statusLine(m.screen()));
        };
        result = runGame(fx->g);
    }
    // Readings count from 1 and the vector from 0. The checked access throws for a reading the
    // game did not reach.
    const GameState& at(std::uint64_t reading) const { return atReads.at(reading - 1); }
    const GameState& end() const { return fx->g.s; }
    // The first reading after the ships left fell to n, or 0.
    std::uint64_t firstReadWithShips(int n) const {
        // Readings start at 1, which leaves 0 free to mean none. Callers assert on it before they
        // index with the result.
        for (std::size_t i = 0; i < atReads.size(); ++i)
            if (atReads[i].shipsLeft == n) return i + 1;
        return 0;
    }
    int tonesOf(int hz) const {
        int n = 0;
        for (const auto& t : fx->host.tones) n += t.frequencyHz == hz && t.durationUnits == 32;
        return n;
    }

    // fx is built from dir.path(), so dir must be declared before it. It is then also destroyed
    // after the game that runs on its files.
    FixtureDir dir;
    std::unique_ptr<FixtureGame> fx;
    std::vector<GameState> atReads;
    std::vector<std::string> statusAtReads;
    RunResult result;
};

// Stopped at once, down to the depth of the third ship of section 13, then on towards it.
std::string ramScript() {
    std::string script = "1 S\n";
    // Readings 2 to 40 make 39 steps of 3 downwards, from y 40 to 40 + 117 = 157.
    for (int reading = 2; reading <= 40; ++reading) script += std::to_string(reading) + " 2\n";
    // The S at reading 41 restarts the ship at speed 2, which counts from the next pass: x is 153
    // at reading 42 and 153 + 13 * 2 = 179 at reading 55, where the ram happens.
    return script + "41 S\n57 S\n";
}

TEST(SeaGame, RammingTheShipAheadScoresOneHundredOnce) {
    const PlayedGame game(ramScript(), 90);
    EXPECT_EQ(game.result.outcome, Outcome::Stopped) << game.result.message;
    EXPECT_EQ(game.at(41).shipY, 157);
    EXPECT_EQ(game.at(54).score, 0);
    EXPECT_EQ(game.at(55).score, 100);
    EXPECT_EQ(game.at(55).shipX, 179);
    const GameState& s = game.end();
    EXPECT_EQ(s.score, 100);
    EXPECT_EQ(s.killCount, 1);
    // The index is ten times the section plus the number of the ship in it, so 133 is the third
    // ship of section 13.
    EXPECT_EQ(s.enemyDown[133], 1);
    EXPECT_EQ(s.shipsLeft, 5);
    EXPECT_EQ(s.shipX, 185);  // stopped again two passes after the ram
    EXPECT_EQ(game.tonesOf(500), 1);
    EXPECT_EQ(game.statusAtReads.back().substr(0, 16), " SCORE = 100    ");
}

TEST(SeaGame, StopKeySpeedsAndThreeAgainAfterALoss) {
    const PlayedGame game("1 S\n2 S\n3 S\n4 S\n", 400);
    std::vector<float> speeds;
    for (std::uint64_t r = 1; r <= 5; ++r) speeds.push_back(game.at(r).shipSpeed);
    EXPECT_EQ(speeds, (std::vector<float>{3, 0, 2, 0, 2}));
    // The fourth S leaves the ship at speed 2 with no more keys to come, so it sails on until it
    // is lost. The fresh ship must not inherit that speed.
    const auto fresh = game.firstReadWithShips(4);
    ASSERT_NE(fresh, 0u);
    EXPECT_EQ(game.at(fresh).shipSpeed, 3);
    EXPECT_EQ(game.at(fresh).shipX, 160);
    EXPECT_EQ(game.at(fresh).shipY, 50);
    EXPECT_EQ(game.at(fresh).headingRight, 1);
}

TEST(SeaGame, SailingOffEitherEdgeWrapsBetweenThirteenAndOne) {
    const PlayedGame game("46 4\n", 60);
    struct Seen {
        std::uint64_t reading;
        int section;
        float x;
    };
    // From x 150, 43 passes of 3 reach 279. The next step would give 282, so the ship enters
    // section 1 at x 5. The 4 typed at x 8 turns it and moves it to 5 in the same pass, and one
    // more step leads back into section 13 at x 280.
    const Seen path[] = {{1, 13, 150}, {44, 13, 279}, {45, 1, 5},   {46, 1, 8},
                         {47, 1, 5},   {48, 13, 280}, {49, 13, 277}};
    for (const Seen& p : path) {
        EXPECT_EQ(game.at(p.reading).section, p.section) << "reading " << p.reading;
        EXPECT_EQ(game.at(p.reading).shipX, p.x) << "reading " << p.reading;
    }
    EXPECT_EQ(game.at(48).facingLeft, 1);
    EXPECT_EQ(game.at(48).shipsLeft, 5);
}

TEST(SeaGame, QuitWritesTheHandOverFilesAndStartsTheMainProgram) {
    const PlayedGame game("5 Q\n", 100);
    EXPECT_EQ(game.result.outcome, Outcome::HandedOver) << game.result.message;
    EXPECT_EQ(game.result.message, game.dir.mainProgram().string());
    // Quitting ends at -1, whereas losing the last ship ends at 0.
    EXPECT_EQ(game.end().shipsLeft, -1);
    // The pass that reads Q goes straight to the hand-over without a sixth reading.
    EXPECT_EQ(game.atReads.size(), 5u);
    EXPECT_EQ(fileBytes(game.dir.file("DATA.TXT")),
              "FIXTURE\r\n" + resultLine(" 0 ", " 1 ", "-1 ") + kEof);
    EXPECT_EQ(fileBytes(game.dir.file("CHK.GME")), kCheckFile);
    // The ship-loss flash ran before the hand-over.
    ASSERT_FALSE(game.fx->host.backgrounds.empty());
    // One loss changes the colour 19 times: nine pairs and a final 0.
    EXPECT_EQ(game.fx->host.backgrounds.size(), 19u);
    EXPECT_EQ(game.fx->host.backgrounds.back().colour, 0);
}

TEST(SeaGame, QuitAfterARamHandsOverItsScore) {
    const PlayedGame game(ramScript() + "60 Q\n", 100);
    EXPECT_EQ(game.result.outcome, Outcome::HandedOver) << game.result.message;
    EXPECT_EQ(fileBytes(game.dir.file("DATA.TXT")),
              "FIXTURE\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + kEof);
    EXPECT_EQ(fileBytes(game.dir.file("CHK.GME")), kCheckFile);
}

TEST(SeaGame, WithoutTheMainProgramTheRunEndsAfterBothFilesAreWritten) {
    FixtureAssets assets;
    // The option has to be set before PlayedGame builds the directory from it. The missing program
    // is noticed when it is to be started, after both files have been written.
    assets.withMainProgram = false;
    const PlayedGame game("5 Q\n", 100, assets);
    EXPECT_EQ(game.result.outcome, Outcome::Error);
    EXPECT_EQ(game.result.message, game.dir.file("MORVANTE").string() + ": File not found");
    EXPECT_EQ(fileBytes(game.dir.file("DATA.TXT")),
              "FIXTURE\r\n" + resultLine(" 0 ", " 1 ", "-1 ") + kEof);
    EXPECT_EQ(fileBytes(game.dir.file("CHK.GME")), kCheckFile);
}

TEST(SeaGame, TheStatusLineShowsTheShipsLeftAfterEachLoss) {
    // No key follows the first turn, so each fresh ship sails right from x 160 until it is lost.
    // The 3000 readings are a ceiling, as the fifth loss ends the game earlier.
    const PlayedGame game("1 4\n", 3000);
    EXPECT_EQ(game.result.outcome, Outcome::HandedOver) << game.result.message;
    for (int ships = 4; ships >= 1; --ships) {
        const auto reading = game.firstReadWithShips(ships);
        ASSERT_NE(reading, 0u) << ships;
        const std::string& line = game.statusAtReads[reading - 1];
        EXPECT_EQ(line.substr(29), "SHIPS = " + std::to_string(ships) + "  ") << ships;
    }
    // The last loss goes straight to the hand-over: no "SHIPS = 0".
    EXPECT_EQ(game.statusAtReads.back().substr(29), "SHIPS = 1  ");
    EXPECT_EQ(game.end().shipsLeft, 0);
    EXPECT_EQ(game.end().score, 100);  // one ram on the way
    EXPECT_EQ(game.fx->host.backgrounds.size(), 5u * 19u);
    // The third field is "-1 " here too, although shipsLeft ended at 0, so it must not be taken
    // for the ship count.
    EXPECT_EQ(fileBytes(game.dir.file("DATA.TXT")),
              "FIXTURE\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + kEof);
}

}  // namespace
}  // namespace seaward::fixture
