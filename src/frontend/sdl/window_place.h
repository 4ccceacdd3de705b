#pragma once

#include <SDL.h>

namespace seaward {

// What a window manager draws around a window's content: the title bar on top, say.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The borders the window manager reports for the window; none where it reports nothing.
FrameBorders frameBorders(SDL_Window* window);

// The content's place and size (content: x, y, w, h) moved and shrunk no further than needed
// for the whole frame around it to lie inside area, the content never below minW x minH.
// Where even that cannot fit, the frame's top and left edges stay inside: the title bar
// is always in reach.
SDL_Rect fitToArea(const SDL_Rect& content, const FrameBorders& borders, const SDL_Rect& area,
                   int minW, int minH);

// The display that holds most of the rect, or -1 when none holds any of it (the display it
// was on is gone).
int displayHolding(const SDL_Rect& rect);

// The part of a display a window may take (without its panels), or all of it.
SDL_Rect usableArea(int display);

}  // namespace seaward
