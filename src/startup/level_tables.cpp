/*
 * Holds the game's fixed level data as flat lists of integers and unpacks the start-up part into
 * the game state. loadLevelTables walks one stream front to back through a ListReader, and
 * fillSlots deals the numbers out to parallel arrays, so the order of its calls has to match the
 * order of the tables. The section records, markers and discs are handed out undecoded, as
 * read-only spans over static arrays. Running off a list or asking for an unknown section throws
 * RunEnded.
 */
#include "startup/level_tables.h"

#include <array>
#include <string>

namespace seaward {
namespace {

// clang-format off

// The start-up tables, read front to back by loadLevelTables.
constexpr auto kStartUpStream = std::to_array<int>({
    // Enemy ships, x y of ships 1, 2, 3, sections 1 to 13.
    104, 81,   154, 116,  216, 58,
     96, 132,  106, 137,  190, 175,
     66, 126,  160, 172,  186, 172,
     42, 68,    78, 90,   228, 172,
    130, 111,  224, 172,  270, 102,
     20, 102,  116, 172,  290, 170,
    120, 146,  156, 139,  226, 145,
    100, 178,  160, 178,  220, 178,
     90, 81,   190, 81,   280, 61,
     89, 42,   200, 82,   230, 46,
     77, 82,   140, 77,   160, 178,
    111, 161,  231, 170,  260, 165,
     50, 165,   70, 165,  200, 163,
    // Their dots on the overview strip, x y, sections 1 to 13.
     20, 9,     26, 12,    32, 8,
     54, 21,    58, 23,    66, 28,
     96, 24,   110, 28,   116, 28,
    150, 19,   154, 21,   176, 28,
    214, 22,   225, 27,   230, 21,
    240, 21,   250, 27,   270, 27,
    302, 25,   306, 25,   310, 25,
     10, 28,    20, 28,    30, 28,
     68, 17,    74, 17,    80, 15,
    114, 14,   128, 17,   132, 17,
    150, 17,   162, 16,   168, 28,
    202, 24,   218, 26,   226, 24,
    244, 23,   250, 23,   266, 23,
    // Ship probes 1 to 7: dx dy colour.
    11, 5, 3,   17, 10, 3,   9, 9, 3,   25, 9, 3,   23, 5, 3,   8, 7, 0,   25, 7, 0,
    // Torpedo probes 1 to 4: dx dy.
    0, 0,   0, 4,   4, 0,   4, 4,
    // Diver probes 1 to 6: dx dy colour.
    9, 1, 2,   0, 15, 3,   19, 15, 3,   9, 14, 0,   3, 8, 0,   14, 8, 0,
    // Cavern upright bars 1 to 6: x y.
    60, 16,   140, 16,   220, 16,   80, 95,    160, 95,   240, 95,
    // Cavern lying bars 1 to 6: x y.
    76, 47,   156, 47,   236, 47,   16, 125,   96, 125,   176, 125,
    // Cavern targets 1 to 6: x y.
    180, 175, 100, 175,  20, 175,   80, 77,    160, 77,   240, 77,
});

// Section records: clearX1 clearX2 rulerX | large n, x y... | small n, x y... |
// crater 0 or 1, x y | fills n, x y fill border...
constexpr auto kRecord1 = std::to_array<int>({
    49, 49, 1,
    2, 0, 60, 240, 56,
    3, 0, 137, 290, 120, 303, 145,
    1, 180, 109,
    1, 10, 199, 2, 2});
// After the three x values, 3 announces three large pairs, 2 two small ones, 1 a crater at 205,
// 183, and 2 two fills of four numbers each. Change a count together with its entries, or what
// follows is read as something else.
constexpr auto kRecord2 = std::to_array<int>({
    1, 97, 49,
    3, 30, 66, 120, 105, 224, 119,
    2, 24, 92, 224, 175,
    1, 205, 183,
    2, 1, 190, 2, 2, 200, 195, 1, 1});
constexpr auto kRecord3 = std::to_array<int>({
    49, 145, 97,
    4, 0, 116, 80, 116, 198, 105, 238, 70,
    2, 207, 172, 300, 101,
    1, 169, 180,
    5, 1, 195, 1, 1, 300, 195, 2, 2, 80, 160, 3, 3, 63, 171, 0, 3, 70, 150, 2, 3});
constexpr auto kRecord4 = std::to_array<int>({
    97, 193, 145,
    4, 80, 59, 104, 89, 134, 116, 244, 116,
    3, 0, 84, 4, 75, 196, 172,
    1, 101, 123,
    2, 1, 190, 2, 2, 310, 195, 1, 1});
// The lone 0 means no crater, and no x y follows it: the next number, 4, is already the fill
// count.
constexpr auto kRecord5 = std::to_array<int>({
    145, 241, 193,
    1, 0, 116,
    1, 154, 111,
    0,
    4, 150, 180, 3, 3, 300, 180, 3, 3, 1, 195, 1, 3, 50, 168, 3, 3});
constexpr auto kRecord6 = std::to_array<int>({
    193, 289, 241,
    4, 26, 116, 138, 116, 150, 116, 170, 116,
    2, 84, 172, 188, 172,
    0,
    3, 1, 180, 3, 3, 1, 195, 1, 1, 300, 195, 2, 2});
// clearX1 and clearX2 lie 48 to either side of rulerX; at this end of the row both hold the one
// neighbour, 289 - 48 = 241.
constexpr auto kRecord7 = std::to_array<int>({
    241, 241, 289, 0, 0, 0,
    1, 5, 195, 2, 2});
// rulerX starts again at 1 here and climbs by 48 a section, to 241 in section 13.
constexpr auto kRecord8 = std::to_array<int>({
    49, 49, 1, 0, 0, 0,
    1, 5, 195, 2, 2});
constexpr auto kRecord9 = std::to_array<int>({
    1, 97, 49, 0, 0, 0,
    3, 5, 190, 2, 2, 160, 180, 3, 1, 310, 90, 2, 1});
constexpr auto kRecord10 = std::to_array<int>({
    49, 145, 97, 0, 0, 0,
    3, 5, 150, 3, 1, 5, 190, 2, 2, 5, 70, 2, 1});
constexpr auto kRecord11 = std::to_array<int>({
    97, 193, 145, 0, 0, 0,
    2, 1, 99, 3, 1, 1, 190, 2, 2});
constexpr auto kRecord12 = std::to_array<int>({
    145, 241, 193, 0, 0, 0,
    4, 1, 190, 2, 2, 120, 180, 1, 1, 310, 190, 1, 1, 310, 170, 3, 3});
constexpr auto kRecord13 = std::to_array<int>({
    193, 289, 241, 0, 0,
    1, 98, 173,
    3, 1, 150, 3, 3, 1, 190, 1, 1, 310, 190, 2, 2});

// Markers on the west overview strip: x y.
constexpr auto kWestMarkers = std::to_array<int>({
    120, 22,  128, 22,  136, 18,  100, 22,   88, 22,   74, 22,   68, 22,  62, 21,
     56, 17,   50, 15,   38, 7,     6, 7,     0, 9,   158, 16,  162, 20, 166, 22,
    180, 22,  188, 22,  252, 22,  258, 22,  244, 22,  198, 22});

// Section 9: disc centres x y, then ring heights on x = 70.
constexpr auto kSection9Discs = std::to_array<int>({
    280, 85,  295, 85,  310, 85,
    200, 115, 215, 115, 230, 115, 245, 115, 260, 115, 275, 115, 290, 115, 305, 115,
    112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 156, 160, 164, 168, 172,
    176, 180, 184});

// Section 10: disc centres x y.
constexpr auto kSection10Discs = std::to_array<int>({
     10, 95,   25, 95,   40, 95,   55, 95,   70, 95,   85, 95,  100, 95,
     10, 115,  25, 115,  40, 115,  55, 115,  70, 115,  85, 115, 100, 115,
    115, 115, 130, 115, 145, 115, 160, 115, 175, 115, 190, 115, 205, 115,
    220, 115, 235, 115, 250, 115, 265, 115, 280, 115, 295, 115, 310, 115});

// clang-format on

static_assert(kStartUpStream.size() == kSections * 6 + kSections * 6 + 7 * 3 + 4 * 2 + 6 * 3 + 3 * 6 * 2);

// Slots first to first + count - 1, each taking one number per array, in the arrays' order.
template <typename... Arrays>
void fillSlots(ListReader& in, std::size_t first, int count, Arrays&... arrays) {
    // The fold over the comma runs left to right, so a slot takes its number for each array before
    // the next slot takes any: 11, 5, 3 become dx, dy and colour of ship probe 1.
    for (std::size_t i = first; i < first + static_cast<std::size_t>(count); ++i) {
        ((arrays.at(i) = static_cast<float>(in.next())), ...);
    }
}

}  // namespace

std::span<const int> startUpStream() {
    return kStartUpStream;
}

void loadLevelTables(Game& g) {
    GameState& s = g.s;
    ListReader in(kStartUpStream);
    for (int section = 1; section <= kSections; ++section)
        fillSlots(in, slot(section, 1), kShipsPerSection, s.enemyX, s.enemyY);
    // Begins at index 78, behind 13 sections of three x y pairs.
    for (int section = 1; section <= kSections; ++section)
        fillSlots(in, slot(section, 1), kShipsPerSection, s.enemyMapX, s.enemyMapY);
    fillSlots(in, 1, 7, s.shipProbeDX, s.shipProbeDY, s.shipProbeColour);
    // Two arrays, as these probes carry no colour: a third would take four numbers too many, shift
    // the later tables and run the stream out at the targets. The static_assert checks the list's
    // length, not these calls.
    fillSlots(in, 1, 4, s.torpedoProbeDX, s.torpedoProbeDY);
    fillSlots(in, 1, 6, s.diverProbeDX, s.diverProbeDY, s.diverProbeColour);
    fillSlots(in, 1, 6, s.caveBarX, s.caveBarY);
    fillSlots(in, 1, 6, s.caveSlabX, s.caveSlabY);
    fillSlots(in, 1, 6, s.caveTargetX, s.caveTargetY);
}

// position_ moves on only when a number is returned, so a used-up list throws again on each
// further call. Numbers left over go unnoticed.
int ListReader::next() {
    if (position_ >= numbers_.size()) {
        throw RunEnded::error("level data read past the end of a list of " +
                              std::to_string(numbers_.size()) + " numbers");
    }
    return numbers_[position_++];
}

std::span<const int> sectionRecord(int section) {
    // Spans, because the records differ in length: 41 numbers for section 3, 11 for section 7.
    static constexpr std::array<std::span<const int>, kSections> kRecords = {
        kRecord1, kRecord2, kRecord3,  kRecord4,  kRecord5,  kRecord6, kRecord7,
        kRecord8, kRecord9, kRecord10, kRecord11, kRecord12, kRecord13};
    // Has to come before the cast below, which would turn section 0 into a huge index.
    if (section < 1 || section > kSections) {
        throw RunEnded::error("no section record " + std::to_string(section));
    }
    return kRecords[static_cast<std::size_t>(section - 1)];
}

std::span<const int> westMarkers() {
    return kWestMarkers;
}
// Nothing marks where the two parts meet: 11 centre pairs fill the first 22 numbers, then come 19
// single heights, 112 to 184 in steps of 4.
std::span<const int> section9Discs() {
    return kSection9Discs;
}
// Pairs throughout, 15 apart in x: 7 at y 95, then 21 at y 115.
std::span<const int> section10Discs() {
    return kSection10Discs;
}

}  // namespace seaward
