#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/common/input_relay.h"
#include "frontend/common/key_script.h"
#include "frontend/common/pace_clock.h"
#include "frontend/headless/headless_host.h"
#include "frontend/sdl/sdl_host.h"
#include "frontend/sdl/video.h"

namespace seaward {
namespace {

// A host that passes a relay's events on at each reading, as the window host does.
struct RelayHost : Host {
    // The relay is held by reference, so it must outlive the host.
    explicit RelayHost(InputRelay& r) : relay(r) {}
    // Events queued since the last reading reach the machine just before this one looks for a key,
    // and the reading's number goes along so that the record can name it.
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override {
        relay.deliver(machine, readNumber);
    }
    InputRelay& relay;
};

// What a game loop sees at each reading: the key, the stick and both buttons.
struct Seen {
    std::string key;
    int x, y, a, b;
    // Comparing member by member lets a test compare whole sessions with one EXPECT_EQ, and a
    // member added later joins in by itself.
    bool operator==(const Seen&) const = default;
};

// One reading per pass with the keyboard held off for a while, as the section builder does;
// between(n) runs before pass n, where the player acts in the window.
template <typename Between>
std::vector<Seen> playPasses(Machine& m, int passes, Between between) {
    // Each pass makes one reading, so pass n is reading n and lands in seen[n - 1].
    std::vector<Seen> seen;
    for (int n = 1; n <= passes; ++n) {
        between(n);
        // Both port calls come before their pass's reading, so passes 14 and 15 read with the
        // keyboard held off and pass 16 reads normally again.
        if (n == 14) m.systemPort(1);
        if (n == 16) m.systemPort(76);
        const std::string key = m.readKey();
        const int x = m.stickX();
        const int y = m.stickY();
        seen.push_back({key, x, y, m.buttonPressed(0), m.buttonPressed(4)});
        // Drops what was typed but not read. Without it the '6' left over from pass 8 would be the
        // next key read in pass 9.
        m.flushKeys();
    }
    return seen;
}

TEST(InputRelay, ARecordedSessionReplaysExactlyWithTheHeadlessHost) {
    // Declared before the relay, which keeps writing to it through the pointer until the live
    // passes are done.
    std::ostringstream record;
    InputRelay relay(&record);
    RelayHost host(relay);
    Machine live({}, &host);
    const auto seenLive = playPasses(live, 40, [&](int n) {
        // Types the last digit of the pass number every third pass: '3' in pass 3, '2' in pass 12.
        if (n % 3 == 0) relay.typed(static_cast<char>('0' + n % 10));
        if (n == 5) relay.typed(' ');
        if (n == 6) relay.typed('\t');  // no character the game can get: types nothing
        if (n == 8) relay.typed('S'), relay.typed('6');  // two in one pass: the flush loses one
        // Pass 8 puts the stick at (108, 192), which is the position that pass 9 repeats below.
        if (n % 4 == 0) relay.stickMoved(100 + n, 200 - n);
        if (n == 9) relay.stickMoved(108, 192);  // where it already is
        if (n == 10) relay.buttonPressed(0);
        if (n == 11) relay.buttonPressed(4), relay.buttonPressed(0);
        if (n == 15) relay.typed('4');  // held off: the keyboard drops it, so does the replay
    });

    // The script is parsed after the whole live session, since the record is complete only then.
    HeadlessHost replayHost(parseKeyScript(record.str()));
    Machine replay({}, &replayHost);
    // The player does nothing here, so whatever this run sees beyond idle input comes from the
    // script.
    const auto seenReplay = playPasses(replay, 40, [](int) {});
    EXPECT_EQ(seenLive, seenReplay);
    // The spot checks keep the test from passing on two sessions that are alike because both saw
    // nothing. The index is the pass less one, so [4] is pass 5.
    EXPECT_EQ(seenLive[4].key, " ");
    EXPECT_EQ(seenLive[7].key, "S");
    EXPECT_EQ(seenLive[9].a, -1);
    EXPECT_EQ(seenLive[10].b, -1);
    // Pass 12 moved the stick to 100 + 12.
    EXPECT_EQ(seenLive[11].x, 112);
    EXPECT_EQ(seenLive[14].key, "");
    // The text would also match readings 19 and 29, but apart from pass 9 the stick moves only in
    // passes that divide by four, so a match can only be the repeated position.
    EXPECT_EQ(record.str().find("9 stick"), std::string::npos)
        << "an unchanged stick is not written";
}

TEST(SteeringKey, ArrowsSteerWhenAskedAndTheKeypadTypesItsDigitsWhateverNumLockSays) {
    // nullopt means that the key types nothing by its position and is left to the text it
    // produces.
    struct Case {
        SDL_Scancode key;
        std::optional<char> withArrows, withoutArrows;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, '4', std::nullopt},
        {SDL_SCANCODE_RIGHT, '6', std::nullopt},
        {SDL_SCANCODE_UP, '8', std::nullopt},
        {SDL_SCANCODE_DOWN, '2', std::nullopt},
        {SDL_SCANCODE_KP_4, '4', '4'},
        {SDL_SCANCODE_KP_6, '6', '6'},
        {SDL_SCANCODE_KP_8, '8', '8'},
        {SDL_SCANCODE_KP_2, '2', '2'},
        {SDL_SCANCODE_KP_0, '0', '0'},
        {SDL_SCANCODE_KP_9, '9', '9'},
        {SDL_SCANCODE_4, std::nullopt, std::nullopt},  // its text types it
        {SDL_SCANCODE_S, std::nullopt, std::nullopt},
        {SDL_SCANCODE_KP_PERIOD, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steeringKey(c.key, true), c.withArrows) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(steeringKey(c.key, false), c.withoutArrows) << SDL_GetScancodeName(c.key);
    }
}

TEST(InputRelay, ControllerAxesMapToTheGamePortsReadings) {
    // The stick rests at 100 and 16384 axis steps are worth 50. The positive side ends at 32767,
    // one step short of the negative side, and must still reach the full 200.
    const std::pair<int, int> cases[] = {
        {-32768, 0}, {-16384, 50}, {0, 100}, {16384, 150}, {32767, 200}};
    for (const auto& [axis, reading] : cases) EXPECT_EQ(stickReading(axis), reading) << axis;
}

TEST(PictureRect, KeepsTheDisplaysShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        bool integer;
        SDL_Rect want;
    };
    // The side that runs out first sets the size: 1920x1080 allows 1080 * 4 / 3 = 1440 columns,
    // leaving 240 at either side. In integer mode 1920x1080 takes 4 columns by 5 rows, 1280x1000,
    // as 5 by 6 would need 1200 rows. The scale never drops below 1, so a 300 wide window gets x =
    // (300 - 320) / 2 = -10 and loses ten columns at each side.
    const Case cases[] = {
        {640, 480, false, {0, 0, 640, 480}},
        {1920, 1080, false, {240, 0, 1440, 1080}},
        {800, 1000, false, {0, 200, 800, 600}},
        // Integer: k columns by integerScaleRows(k) rows for every page pixel, k as large as fits.
        {1000, 800, true, {20, 0, 960, 800}},
        {1600, 1200, true, {0, 0, 1600, 1200}},
        {1920, 1080, true, {320, 40, 1280, 1000}},
        {3840, 2160, true, {640, 80, 2560, 2000}},
        {300, 200, true, {-10, 0, 320, 200}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = pictureRect(c.w, c.h, c.integer);
        // SDL_Rect has no equality operator, so the four numbers are compared as vectors, which
        // also print on failure.
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}),
                  std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}))
            << c.w << "x" << c.h << (c.integer ? " integer" : "");
    }
}

TEST(PictureRect, IntegerRowsKeepTheShapeNearestToFourByThree) {
    // 5 by 6 is exact: 1600x1200 for 320x200.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 4},  {4, 5},
                                         {5, 6}, {6, 7}, {8, 10}, {10, 12}};
    // The rows are 1.2 times the columns, rounded to the nearest: 3 gives 3.6 and so 4, 6 gives
    // 7.2 and so 7.
    for (const auto& [columns, rows] : cases) EXPECT_EQ(integerScaleRows(columns), rows) << columns;
}

TEST(FittingScale, TheWindowOpensAsLargeAsLeavesAFifthOfTheDesktopFree) {
    struct Case {
        int w, h, scale;
    };
    // Both sides must fit four fifths of the desktop in steps of 320 by 240. 3840x2160 leaves 3072
    // by 1728, room for 9 steps across but 7 down, so 7. A desktop too small for one step still
    // gets scale 1.
    const Case cases[] = {
        {1920, 1080, 3},  // 960 rows of 864 would not fit
        {1920, 1280, 4}, {2560, 1440, 4}, {3840, 2160, 7},
        {1366, 768, 2},  {1600, 1200, 4},  // exactly four fifths
        {1599, 1199, 3}, {800, 600, 2},   {640, 480, 1},
        {320, 240, 1},   {100, 100, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(fittingScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// A picture whose neighbouring pixels all differ, drawn through a table that gives each
// colour its number, so a window pixel tells which page pixel it shows.
struct NumberedPicture {
    // The picture and the table are built as a pair: a colour's place in the table is the number
    // that its three channels encode.
    NumberedPicture() {
        picture.pixels.resize(kScreenWidth * kScreenHeight);
        // Each entry holds its own index, so the value drawn into a window is the page pixel's
        // number itself.
        for (int i = 0; i < 64; ++i) table.values[static_cast<std::size_t>(i)] = Uint32(i);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int n = number(x, y);
                // The six bits of n are split into two for each channel, in steps of 85. For n =
                // 39 that is 2, 1 and 3, so the colour is (170, 85, 255). The red shift needs no
                // mask because n stays below 64.
                picture.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
                    Rgb{static_cast<std::uint8_t>((n >> 4) * 85),
                        static_cast<std::uint8_t>(((n >> 2) & 3) * 85),
                        static_cast<std::uint8_t>((n & 3) * 85)};
            }
        }
    }
    // A step right adds 7 and a step down adds 13, modulo 64, so a picture drawn one pixel off
    // shows wrong numbers everywhere.
    static Uint32 number(int x, int y) { return Uint32((x * 7 + y * 13) % 64); }
    Picture picture;
    PixelTable table;
};

TEST(DrawCells, EveryWindowPixelShowsTheNearestPagePixel) {
    const NumberedPicture p;
    struct Case {
        int w, h;
        SDL_Rect rect;
    };
    const Case cases[] = {
        {1600, 1200, {0, 0, 1600, 1200}},  // 5 by 6 blocks
        {1000, 800, {20, 0, 960, 800}},    // 3 by 4, centred
        {1280, 960, {0, 0, 1280, 960}},    // 4 by 4.8: rows of 4 and 5
        {300, 200, {-10, 0, 320, 200}},    // smaller than the picture: its middle
        {200, 150, {0, 0, 200, 150}},      // scaled down: page columns passed over
        {333, 250, {0, 0, 333, 250}},      // a little over 1 by 1.25
        {333, 200, {0, -7, 333, 250}},     // cut at the top and bottom: rows start part-way
    };
    for (const Case& c : cases) {
        std::vector<Uint32> window(static_cast<std::size_t>(c.w * c.h), 0xFFFFFFFF);
        const auto drawn = drawCells(p.picture, std::vector<CellRow>(kScreenHeight, kAllCells),
                                     c.rect, p.table, WindowPixels{window.data(), c.w, c.w, c.h});
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= c.rect.x && x < c.rect.x + c.rect.w;
                const Uint32 want =
                    inside ? NumberedPicture::number((x - c.rect.x) * kScreenWidth / c.rect.w,
                                                     (y - c.rect.y) * kScreenHeight / c.rect.h)
                           : 0xFFFFFFFF;
                wrong += window[static_cast<std::size_t>(y * c.w + x)] != want;
            }
        }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
        ASSERT_EQ(drawn.size(), 1u) << c.w << "x" << c.h;
        const int x0 = std::max(0, c.rect.x), y0 = std::max(0, c.rect.y);
        EXPECT_EQ(std::vector<int>({drawn[0].x, drawn[0].y, drawn[0].w, drawn[0].h}),
                  std::vector<int>({x0, y0, std::min(c.w, c.rect.x + c.rect.w) - x0,
                                    std::min(c.h, c.rect.y + c.rect.h) - y0}))
            << c.w << "x" << c.h;
    }
}

TEST(DrawCells, OnlyTheChangedCellsAreDrawn) {
    const NumberedPicture p;
    // One bit stands for eight page pixels, with bit 0 at the left edge, so bit 39 ends at page
    // pixel 319.
    std::vector<CellRow> cells(kScreenHeight, 0);
    cells[10] = CellRow{1} << 3;   // page pixels 24 to 31 of row 10
    cells[11] = CellRow{1} << 39;  // the last cell of row 11
    // Cell 8 between them is unchanged. The row's rectangle spans from cell 7 to cell 9, yet the
    // pixels of cell 8 must stay as they were.
    cells[100] = (CellRow{1} << 7) | (CellRow{1} << 9);
    struct Case {
        int w, h;
        SDL_Rect rect;
        std::vector<SDL_Rect> drawn;  // rows that follow each other share a rect
    };
    // Edges round up to the first window pixel that shows the page pixel. At 3.2 columns a pixel,
    // page column 24 starts at 76.8, so at 77, and with the margin of 171 at 248. Rows 10 and 11
    // run from 38.4 to 46.08, so from 39 up to 47, 8 rows.
    const Case cases[] = {
        {1600, 1200, {0, 0, 1600, 1200}, {{120, 60, 1480, 12}, {280, 600, 120, 6}}},
        {1366, 768, {171, 0, 1024, 768}, {{248, 39, 947, 8}, {351, 384, 76, 4}}},  // 3.2 by 3.84
    };
    for (const Case& c : cases) {
        std::vector<Uint32> window(static_cast<std::size_t>(c.w * c.h), 0xFFFFFFFF);
        const auto drawn =
            drawCells(p.picture, cells, c.rect, p.table, {window.data(), c.w, c.w, c.h});
        int wrong = 0, touched = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = c.rect.x; x < c.rect.x + c.rect.w; ++x) {
                const int sx = (x - c.rect.x) * kScreenWidth / c.rect.w;
                const int sy = (y - c.rect.y) * kScreenHeight / c.rect.h;
                // Follows the window pixel back to its page pixel and then to that pixel's cell.
                const bool changed = (cells[static_cast<std::size_t>(sy)] >> (sx / 8)) & 1;
                const Uint32 got = window[static_cast<std::size_t>(y * c.w + x)];
                wrong += got != (changed ? NumberedPicture::number(sx, sy) : 0xFFFFFFFF);
                touched += got != 0xFFFFFFFF;
            }
        }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
        EXPECT_GT(touched, 0) << c.w << "x" << c.h;
        std::vector<std::vector<int>> got, want;
        for (const SDL_Rect& r : drawn) got.push_back({r.x, r.y, r.w, r.h});
        for (const SDL_Rect& r : c.drawn) want.push_back({r.x, r.y, r.w, r.h});
        EXPECT_EQ(got, want) << c.w << "x" << c.h;
    }
}

// With the screen effects on, the last window row of each page row is a scan line, and only
// where a page row is three window rows or more.
TEST(DrawCells, ScanLinesDimTheLastRowOfEachPageRowWhereThreeRowsOrMoreShowIt) {
    const NumberedPicture p;
    PixelTable dim;
    // The dim values run from 100 to 163, clear of the full ones, so a pixel tells which table
    // drew it: number 39 shows as 139 on a scan line.
    for (int i = 0; i < 64; ++i) dim.values[static_cast<std::size_t>(i)] = Uint32(100 + i);
    struct Case {
        int h;
        const char* rows;  // a page row's window rows, '-' for a scan line
    };
    const Case cases[] = {
        {400, ".."},       // two rows: no room for a scan line
        {500, "."},        // 2.5 rows: neither
        {600, "..-"},      // three
        {1200, ".....-"},  // six
    };
    for (const Case& c : cases) {
        const int w = 320;
        const SDL_Rect rect{0, 0, w, c.h};
        std::vector<Uint32> window(static_cast<std::size_t>(w * c.h), 0xFFFFFFFF);
        drawCells(p.picture, std::vector<CellRow>(kScreenHeight, kAllCells), rect, p.table,
                  WindowPixels{window.data(), w, w, c.h}, &dim);
        const int per = static_cast<int>(std::string(c.rows).size());
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            // With 500 window rows, page rows get three and two window rows in turn. Even those
            // with three have no scan line, since the height isn't a whole multiple of the page's.
            const int sy = y * kScreenHeight / c.h;
            // 2.5 rows a page row: every window row is a page row's own colour.
            const bool scan = c.h % kScreenHeight == 0 && c.rows[y % per] == '-';
            for (int x = 0; x < w; ++x) {
                const Uint32 want = NumberedPicture::number(x, sy) + (scan ? 100 : 0);
                wrong += window[static_cast<std::size_t>(y * w + x)] != want;
            }
        }
        EXPECT_EQ(wrong, 0) << c.h << " rows";
    }
}

TEST(PixelTable, FullColoursAndTheScanLinesDimmerOnesForEveryChannelStep) {
    // The format is allocated by SDL and must be freed once both tables have been built and read.
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(format, nullptr) << SDL_GetError();
    const PixelTable full = pixelTable(format), dim = dimmedTable(format);
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 4; ++b) {
                const Rgb c{static_cast<std::uint8_t>(r * 85), static_cast<std::uint8_t>(g * 85),
                            static_cast<std::uint8_t>(b * 85)};
                // This format keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. A
                // channel step is 85 in full and 48 when dimmed, so the brightest channel is 255
                // or 144.
                const auto xrgb = [](int step, int rr, int gg, int bb) {
                    return Uint32((rr * step) << 16 | (gg * step) << 8 | bb * step);
                };
                EXPECT_EQ(full(c), xrgb(85, r, g, b)) << r << g << b;
                EXPECT_EQ(dim(c), xrgb(48, r, g, b)) << r << g << b;
            }
    SDL_FreeFormat(format);
}

TEST(PaceClock, RealTimeFollowsTheVirtualClockAtTheChosenSpeed) {
    const auto t0 = PaceClock::Clock::time_point{} + std::chrono::seconds(100);
    // Ties virtual microsecond 1000 to t0 at double speed. Virtual 3000 is 2000 later and so 1000
    // real microseconds on, while 5 real milliseconds cover 10000 virtual ones and reach 11000.
    PaceClock pace(2.0, t0, 1000);
    EXPECT_EQ(pace.realOf(3000), t0 + std::chrono::microseconds(1000));
    EXPECT_DOUBLE_EQ(pace.virtualOf(t0 + std::chrono::milliseconds(5)), 11000.0);
    // A new tie replaces the old one but keeps the speed, so the time lost in between isn't caught
    // up.
    pace.tie(50000, t0 + std::chrono::seconds(1));  // after a stall or a pause
    EXPECT_EQ(pace.realOf(52000), t0 + std::chrono::seconds(1) + std::chrono::microseconds(1000));
}

TEST(PaceClock, SlowPacesStretchRealTimeAndNoPaceStopsTheClock) {
    const auto t0 = PaceClock::Clock::time_point{} + std::chrono::seconds(100);
    struct Case {
        double speed, used;
    };
    // A speed of zero or less falls back to 1, as it could not be divided by or would run time
    // backwards. At 0.25 a virtual second lasts four real ones.
    const Case cases[] = {{0.25, 0.25}, {0.5, 0.5}, {1.0, 1.0},
                          {4.0, 4.0},   {0.0, 1.0}, {-2.0, 1.0}};
    for (const Case& c : cases) {
        const PaceClock pace(c.speed, t0, 0);
        EXPECT_EQ(pace.speed(), c.used) << c.speed;
        EXPECT_EQ(pace.realOf(1000000), t0 + std::chrono::microseconds(std::llround(1e6 / c.used)))
            << c.speed;
        EXPECT_DOUBLE_EQ(pace.virtualOf(t0 + std::chrono::seconds(2)), 2e6 * c.used) << c.speed;
    }
}

}  // namespace
}  // namespace seaward
