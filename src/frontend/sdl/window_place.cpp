/*
 * Works out where a window's content can sit so that its frame stays on a display, falling back to
 * plain defaults when SDL cannot answer.
 */
#include "frontend/sdl/window_place.h"

#include <algorithm>

namespace seaward {

FrameBorders frameBorders(SDL_Window* window) {
    FrameBorders b;
    // All zeros on failure, so fitToArea then treats the content as the whole frame.
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
    return b;
}

SDL_Rect fitToArea(const SDL_Rect& content, const FrameBorders& borders, const SDL_Rect& area,
                   int minW, int minH) {
    const int aroundW = borders.left + borders.right, aroundH = borders.top + borders.bottom;
    // The minimum is applied last and beats the area: with borders 5 + 5 and area.w 1000, a
    // content.w of 1200 becomes 990, but minW 1100 gives 1100.
    const int w = std::max(minW, std::min(content.w, area.w - aroundW));
    const int h = std::max(minH, std::min(content.h, area.h - aroundH));
    // The frame's left and top edges are clamped last, so they win where it cannot fit.
    const auto place = [](int at, int size, int from, int room) {
        return std::max(from, std::min(at, from + room - size));
    };
    const int frameX = place(content.x - borders.left, w + aroundW, area.x, area.w);
    const int frameY = place(content.y - borders.top, h + aroundH, area.y, area.h);
    return SDL_Rect{frameX + borders.left, frameY + borders.top, w, h};
}

int displayHolding(const SDL_Rect& rect) {
    int best = -1;
    long long most = 0;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds{}, overlap{};
        if (SDL_GetDisplayBounds(d, &bounds) != 0 || !SDL_IntersectRect(&bounds, &rect, &overlap))
            continue;
        // Widened before multiplying, so a large overlap cannot overflow int.
        const long long area = static_cast<long long>(overlap.w) * overlap.h;
        // Strictly greater, so displays that tie leave the lowest index chosen.
        if (area > most) {
            most = area;
            best = d;
        }
    }
    return best;
}

SDL_Rect usableArea(int display) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) return area;
    if (SDL_GetDisplayBounds(display, &area) == 0) return area;
    // With neither answer, a 16384-pixel square at the origin leaves most windows their size.
    return SDL_Rect{0, 0, 1 << 14, 1 << 14};
}

}  // namespace seaward
