/*
 * Checks the numbers the levels are built from. One path goes through loadLevelTables, which fills
 * the state of a fresh Game whose slots are then compared with known values and screen limits; the
 * other reads the section records and disc lists directly. A ListReader hands out its numbers one
 * at a time, so pairs and parse must take the fields in stored order, and a wrong count shows as
 * numbers left over or as a RunEnded.
 */
#include "startup/level_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace seaward {
namespace {

// One section's record taken apart. craterAt means something only when crater is true, and of the
// fills only their number is kept.
struct ParsedRecord {
    int clearX1 = 0, clearX2 = 0, rulerX = 0;
    std::vector<Point> large, small;
    bool crater = false;
    Point craterAt;
    int fills = 0;
};

// Takes 2 * count numbers, x before y, and leaves the reader at the next field; a count of 0 takes
// none.
std::vector<Point> pairs(ListReader& in, int count) {
    std::vector<Point> out;
    for (int i = 0; i < count; ++i) {
        const int x = in.next();
        out.push_back({x, in.next()});
    }
    return out;
}

// Reads a record by its layout and checks that the layout uses it up exactly.
ParsedRecord parse(int section) {
    ListReader in(sectionRecord(section));
    ParsedRecord r;
    r.clearX1 = in.next();
    r.clearX2 = in.next();
    r.rulerX = in.next();
    // The argument is read before the body of pairs runs, so the count comes off the list ahead of
    // its pairs.
    r.large = pairs(in, in.next());
    r.small = pairs(in, in.next());
    // A 0 here has no coordinates after it. Section 7 shows the shortest form: 241, 241, 289, then
    // 0, 0, 0 for no large, no small and no crater, then 1 fill with 5, 195, 2, 2.
    r.crater = in.next() != 0;
    if (r.crater) r.craterAt = pairs(in, 1)[0];
    r.fills = in.next();
    for (int i = 0; i < 4 * r.fills; ++i) in.next();
    EXPECT_TRUE(in.atEnd()) << "section " << section;
    return r;
}

TEST(LevelTables, TheStartUpStreamFillsExactlyTheNamedSlots) {
    ASSERT_EQ(startUpStream().size(), 239u);
    Machine m;
    Game g(m);
    loadLevelTables(g);
    const GameState& s = g.s;

    struct Slot {
        const char* what;
        float got, want;
    };
    // An enemy slot is 10 * section + ship, so 11 is the first ship of section 1 and 133 the third
    // of section 13.
    const Slot slots[] = {
        {"enemyX 11", s.enemyX[11], 104},
        {"enemyY 11", s.enemyY[11], 81},
        {"enemyX 23", s.enemyX[23], 190},
        {"enemyY 23", s.enemyY[23], 175},
        {"enemyX 133", s.enemyX[133], 200},
        {"enemyY 133", s.enemyY[133], 163},
        {"enemyMapX 11", s.enemyMapX[11], 20},
        {"enemyMapY 11", s.enemyMapY[11], 9},
        {"enemyMapX 133", s.enemyMapX[133], 266},
        {"enemyMapY 133", s.enemyMapY[133], 23},
        {"shipProbeDX 1", s.shipProbeDX[1], 11},
        {"shipProbeColour 5", s.shipProbeColour[5], 3},
        {"shipProbeDX 7", s.shipProbeDX[7], 25},
        {"shipProbeColour 7", s.shipProbeColour[7], 0},
        {"torpedoProbeDY 2", s.torpedoProbeDY[2], 4},
        {"torpedoProbeDX 4", s.torpedoProbeDX[4], 4},
        {"diverProbeColour 1", s.diverProbeColour[1], 2},
        {"diverProbeDX 6", s.diverProbeDX[6], 14},
        {"caveBarX 1", s.caveBarX[1], 60},
        {"caveBarY 6", s.caveBarY[6], 95},
        {"caveSlabX 4", s.caveSlabX[4], 16},
        {"caveSlabY 6", s.caveSlabY[6], 125},
        {"caveTargetX 1", s.caveTargetX[1], 180},
        {"caveTargetX 6", s.caveTargetX[6], 240},
        {"caveTargetY 6", s.caveTargetY[6], 77},
    };
    for (const Slot& slot : slots) EXPECT_EQ(slot.got, slot.want) << slot.what;

    // Slot 0 of the probe and cavern tables, and every enemy slot that names no ship, stay 0.
    for (int j = 0; j < kEnemySlots; ++j) {
        const int k = j % 10;
        // Slots 1 to 3 would pass on k alone, but there is no section 0; 14 and 20 fail on k.
        const bool ship = j >= 11 && k >= 1 && k <= 3;
        EXPECT_EQ(ship, s.enemyX[j] != 0 && s.enemyY[j] != 0 && s.enemyMapX[j] != 0) << j;
        if (!ship) {
            EXPECT_EQ(s.enemyX[j] + s.enemyY[j] + s.enemyMapX[j] + s.enemyMapY[j], 0) << j;
        }
    }
    EXPECT_EQ(s.shipProbeDX[0] + s.torpedoProbeDX[0] + s.diverProbeDX[0] + s.caveBarX[0] +
                  s.caveSlabX[0] + s.caveTargetX[0],
              0);
}

TEST(LevelTables, EnemiesAndTheirDotsLieWhereTheScreensNeedThem) {
    Machine m;
    Game g(m);
    loadLevelTables(g);
    for (int section = 1; section <= 13; ++section) {
        // Both halves start again at the map's left edge: section 7 begins at 288, section 8 at 0,
        // section 13 at 240.
        const int segmentLeft = 48 * (section <= 7 ? section - 1 : section - 8);
        for (int k = 1; k <= kShipsPerSection; ++k) {
            const int j = 10 * section + k;
            EXPECT_LE(g.s.enemyX[j] + 9, 319) << j;  // sprEnemyB is 10 x 13
            EXPECT_LE(g.s.enemyY[j] + 12, 199) << j;
            EXPECT_GE(g.s.enemyY[j], 31) << j;
            EXPECT_GE(g.s.enemyMapX[j], segmentLeft) << j;
            EXPECT_LE(g.s.enemyMapX[j] + 2, segmentLeft + 48) << j;
            EXPECT_LE(g.s.enemyMapY[j], 28) << j;  // sprDot is 3 high: never row 31
        }
    }
}

TEST(LevelTables, SectionRecordsHaveTheirLengthsAndLayout) {
    // A record has 7 fixed numbers, 2 more for each large, small or crater position and 4 for each
    // fill. Section 13 has a crater and 3 fills: 7 + 2 + 12 = 21.
    const std::size_t lengths[] = {23, 27, 41, 31, 27, 31, 11, 11, 19, 19, 15, 23, 21};
    for (int section = 1; section <= 13; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(sectionRecord(section).size(), lengths[section - 1]);
        const ParsedRecord r = parse(section);

        // Own segment and the neighbouring ones, in the half the section belongs to.
        const int segment = section <= 7 ? section : section - 7;
        const int segments = section <= 7 ? 7 : 6;
        EXPECT_EQ(r.rulerX, 48 * (segment - 1) + 1);
        // At either end of a half the one neighbour stands on both sides: segment 7 gets 6 and 6,
        // hence 241 twice in record 7.
        const int left = segment > 1 ? segment - 1 : segment + 1;
        const int right = segment < segments ? segment + 1 : segment - 1;
        // Section 13 is the sixth of its half yet clears segment 7 beside segment 5.
        const int wantRight = section == 13 ? 7 : right;
        EXPECT_EQ(r.clearX1, 48 * (left - 1) + 1);
        EXPECT_EQ(r.clearX2, 48 * (wantRight - 1) + 1);

        EXPECT_LE(r.large.size(), 4u);
        EXPECT_LE(r.small.size(), 3u);
        EXPECT_GE(r.fills, 1);
        EXPECT_LE(r.fills, 5);
        // Compared as equal values, this also demands at least one large or small position in each
        // of sections 1 to 6.
        EXPECT_EQ(section >= 7, r.large.empty() && r.small.empty());
        EXPECT_EQ(section <= 4 || section == 13, r.crater);
        for (const Point p : r.large) EXPECT_TRUE(p.x + 75 <= 319 && p.y + 70 <= 199);
        for (const Point p : r.small) EXPECT_TRUE(p.x + 16 <= 319 && p.y + 12 <= 199);
        if (r.crater) {
            EXPECT_TRUE(r.craterAt.x + 16 <= 319 && r.craterAt.y + 5 <= 199);
        }
    }
    const std::vector<int> record7(sectionRecord(7).begin(), sectionRecord(7).end());
    EXPECT_EQ(record7, (std::vector<int>{241, 241, 289, 0, 0, 0, 1, 5, 195, 2, 2}));
    EXPECT_EQ(parse(4).large.back(), (Point{244, 116}));  // right column 319
    EXPECT_EQ(parse(1).small.back(), (Point{303, 145}));  // right column 319
}

TEST(LevelTables, ObjectListsHoldTheirPlaces) {
    ASSERT_EQ(westMarkers().size(), 44u);
    EXPECT_EQ(westMarkers()[0], 120);
    EXPECT_EQ(westMarkers()[43], 22);
    EXPECT_EQ(westMarkers()[24], 0);  // the marker at (0,9)

    ASSERT_EQ(section9Discs().size(), 22u + 19u);
    ListReader nine(section9Discs());
    const auto discs = pairs(nine, 11);
    EXPECT_EQ(discs[2], (Point{310, 85}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(discs[3 + i], (Point{200 + 15 * i, 115}));
    // After the 11 pairs come 19 single numbers, 112 to 184.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(nine.next(), 112 + 4 * i);
    EXPECT_TRUE(nine.atEnd());

    ListReader ten(section10Discs());
    const auto tenDiscs = pairs(ten, 28);
    EXPECT_TRUE(ten.atEnd());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tenDiscs[i], (Point{10 + 15 * i, 95}));
    for (int i = 0; i < 21; ++i) EXPECT_EQ(tenDiscs[7 + i], (Point{10 + 15 * i, 115}));
}

TEST(LevelTables, ReadingPastTheEndOfAListEndsTheRun) {
    ListReader in(sectionRecord(7));
    // Section 7's record is 11 numbers long, so these calls use it up and the next one must throw.
    for (int i = 0; i < 11; ++i) in.next();
    try {
        in.next();
        // Reached only if next() returned; without it a quiet return would pass the test.
        FAIL() << "read past the end";
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Error);
        EXPECT_NE(std::string(e.what()).find("past the end"), std::string::npos);
    }
    EXPECT_THROW(sectionRecord(0), RunEnded);
    EXPECT_THROW(sectionRecord(14), RunEnded);
}

}  // namespace
}  // namespace seaward
