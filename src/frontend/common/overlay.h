#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/picture.h"
#include "frontend/common/settings.h"

namespace seaward {

// What a frontend draws over the picture and never into the page: the start card before
// the first game, PAUSED while the clock stands still, DEMO while the autopilot plays. All
// of it in the game's own 8x8 font and colours, so every frontend shows the same.

// A key and what it does, one line of the start card.
struct CardKey {
    std::string key;
    std::string action;
    bool operator==(const CardKey&) const = default;
};

// The game's own controls as the card lists them, by the keys they are bound to; arrowKeys:
// the arrow keys steer too.
std::vector<CardKey> gameKeys(bool arrowKeys, const GameKeyBindings& bound = {});

// The card: the game's keys, a frontend's own keys (full screen, screenshot, pause...) and
// "press any key".
void drawStartCard(Picture& picture, const std::vector<CardKey>& gameKeys,
                   const std::vector<CardKey>& frontendKeys);
// The same for controls other than a keyboard, whose note (none when empty) and prompt say
// what the player holds.
struct StartCard {
    std::vector<CardKey> gameKeys;
    std::vector<CardKey> frontendKeys;
    std::string note = "Shift or Caps Lock makes S and Q";  // noteFor() with bindings
    std::string prompt = "press any key";
    bool operator==(const StartCard&) const = default;
};
void drawStartCard(Picture& picture, const StartCard& card);
// The card's note for these bindings: none when neither S nor Q is typed as a capital.
std::string capitalsNote(const GameKeyBindings& bound);
// PAUSED, and under it how to go on ("P, Esc or Pause goes on") when given.
void drawPaused(Picture& picture, std::string_view howToGoOn = {});
void drawDemo(Picture& picture);
// A recorded game playing on its own.
void drawReplay(Picture& picture);
// A practice, whose ships never run out.
void drawPractice(Picture& picture);
// A short line in a framed box just under the overview strip, for a change the player made.
void drawNotice(Picture& picture, std::string_view text);

// What went wrong and what to do, in a box in the middle: lines of up to 38 letters, cut at
// spaces (a long path after a slash) and at each newline; the first line stands out.
void drawMessage(Picture& picture, std::string_view text);
std::vector<std::string> wrapText(std::string_view text, std::size_t width);
// The message while the game's end waits for the folder's lock: what the wait said, and
// what closing the window does (once asked: quitting is one more close away).
std::string folderWaitMessage(std::string_view said, bool closeAsked);

// Text in the font, its top-left corner at pixel (x, y), each font pixel scale x scale;
// whatever falls outside the picture is left out.
void drawText(Picture& picture, int x, int y, std::string_view text, Rgb colour, int scale = 1);
// A filled box with a one-pixel frame.
void drawBox(Picture& picture, int x, int y, int w, int h, Rgb fill, Rgb frame);

// The colours the game draws with besides the background.
inline constexpr Rgb kOverlayBlack{0, 0, 0};
inline constexpr Rgb kOverlayCyan{85, 255, 255};
inline constexpr Rgb kOverlayMagenta{255, 85, 255};
inline constexpr Rgb kOverlayWhite{255, 255, 255};

}  // namespace seaward
