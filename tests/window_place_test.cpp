/*
 * Runs fitToArea over a table of window contents, frame borders and display areas, and compares
 * the rectangle it returns with the expected one. The content shrinks until it fits together with
 * its borders, though not below 320 by 240, and moves only as far as needed.
 */
#include "frontend/sdl/window_place.h"

#include <gtest/gtest.h>

namespace seaward {
namespace {

// SDL_Rect is a plain C struct with no comparison of its own.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(WindowPlace, AFrameIsMovedAndShrunkNoFurtherThanItsDisplayNeeds) {
    // Top, left, bottom, right: a 960 by 720 content past the large area's far corner ends at 1920
    // - 1 - 960 = 959 and 1080 - 5 - 720 = 355.
    const FrameBorders openbox{20, 1, 5, 1};
    const SDL_Rect large{0, 0, 1920, 1080}, small{0, 0, 800, 600}, right{1920, 0, 1280, 1024};
    const struct Case {
        const char* what;
        SDL_Rect content;
        FrameBorders borders;
        SDL_Rect area;
        SDL_Rect fitted;
    } cases[] = {
        {"whole already", {481, 200, 960, 720}, openbox, large, {481, 200, 960, 720}},
        {"at the top-left corner", {1, 20, 960, 720}, openbox, large, {1, 20, 960, 720}},
        {"title bar above the top", {100, 5, 960, 720}, openbox, large, {100, 20, 960, 720}},
        {"off the right and the bottom",
         {1500, 900, 960, 720},
         openbox,
         large,
         {959, 355, 960, 720}},
        {"too large for a small display",
         {1500, 300, 1300, 500},
         openbox,
         small,
         {1, 95, 798, 500}},
        {"taller than it", {10, 10, 640, 900}, openbox, small, {10, 20, 640, 575}},
        {"on the second display", {2000, -50, 960, 720}, openbox, right, {2000, 20, 960, 720}},
        {"no window manager", {1500, 300, 1300, 500}, {}, small, {0, 100, 800, 500}},
        // Below the smallest window, the title bar still shows: the top-left edges win.
        {"display below the smallest window",
         {50, 50, 320, 240},
         openbox,
         {0, 0, 300, 200},
         {1, 20, 320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(fitToArea(c.content, c.borders, c.area, 320, 240) == c.fitted) << c.what;
}

}  // namespace
}  // namespace seaward
