#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/common/picture.h"
#include "frontend/common/settings.h"
#include "frontend/sdl/window_place.h"
#include "services/screen.h"

namespace seaward {

// The eight-pixel cells of a page row, a bit each: those that changed are drawn again.
using CellRow = std::uint64_t;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellsPerRow = kScreenWidth / kCellWidth;
inline constexpr CellRow kAllCells = (CellRow{1} << kCellsPerRow) - 1;

// The window's pixel for a colour of the picture. Every colour the game and its overlays
// show has channels of 0, 85, 170 or 255, so 64 entries hold them all.
struct PixelTable {
    std::array<Uint32, 64> values{};
    Uint32 operator()(const Rgb& c) const {
        return values[static_cast<std::size_t>((c.r >> 6) << 4 | (c.g >> 6) << 2 | (c.b >> 6))];
    }
};
PixelTable pixelTable(const SDL_PixelFormat* format);

// A window's pixels as the processor draws them: w x h, pitch pixels a row.
struct WindowPixels {
    Uint32* pixels;
    int pitch, w, h;
};

// The colours a scan line between page rows shows: a little over half as bright.
PixelTable dimmedTable(const SDL_PixelFormat* format);

// Draws the marked cells of the picture, placed at rect by the nearest pixel, into the
// window's pixels; gives back the parts of the window drawn. With scanLines, where a page
// row is three window rows or more, its last is drawn in those colours.
std::vector<SDL_Rect> drawCells(const Picture& picture, const std::vector<CellRow>& cells,
                                const SDL_Rect& rect, const PixelTable& colours,
                                const WindowPixels& window, const PixelTable* scanLines = nullptr);

// The window: the picture scaled to the 4:3 shape of the PC display, centred on black.
// The processor draws into the window's own pixels, and only the rows that changed, so no
// graphics driver is loaded and a still picture costs nothing; where a window has no pixels
// of its own, a renderer does the same.
class Video {
  public:
    // Opens at the kept size and place, when the settings have them. Throws
    // std::runtime_error.
    explicit Video(const Settings& settings);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Shows the picture, drawing afresh only the rows that differ from the one shown; with
    // rows given, only those marked may differ.
    void show(const Picture& picture, const std::vector<bool>* rows = nullptr);
    // Shows the last picture again, all of it (the window was uncovered or resized).
    void redraw();
    void toggleFullscreen();
    bool fullscreen() const;
    void setIntegerScale(bool on);
    void setScreenEffects(bool on);
    // The window's size and place out of fullscreen (as it was before, when fullscreen now):
    // the content's size and the place of its frame, the window manager's borders included.
    WindowPlacement windowedPlace() const;
    void setTitle(const char* title) { SDL_SetWindowTitle(window_, title); }
    // A minimised window is not drawn: a present that waits for a blank that never comes
    // would hold the game up.
    bool visible() const {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    }

  private:
    void draw(const std::vector<CellRow>& changed);
    bool drawOnProcessor(const std::vector<CellRow>& changed);
    void drawWithRenderer();
    void setFullscreen(bool on);
    // Moves and shrinks the window, frame and all, into the display it opened on.
    void fitFrame();
    WindowPlacement framePlace() const;

    bool integerScale_, screenEffects_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // only where the window has no pixels of its own
    SDL_Texture* page_ = nullptr;
    Picture shown_;
    const SDL_Surface* surface_ = nullptr;  // the window's pixels last drawn
    int surfaceW_ = 0, surfaceH_ = 0;
    Uint32 pixelFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    PixelTable colours_, dimmed_;
    // Fullscreen made by hand where no window manager does it.
    bool handMadeFullscreen_ = false;
    // The window fullscreen came from: its frame's place and content's size.
    SDL_Rect windowed_{};
    FrameBorders windowedBorders_;
};

// Where the picture goes in a window of w x h pixels, centred. Without integerScale, as large
// as fits at 4:3. With it, every page pixel becomes k columns by integerScaleRows(k) rows,
// k as large as fits.
SDL_Rect pictureRect(int w, int h, bool integerScale);
// The rows for k columns: nearest to the 4:3 shape (6 for 5 is exact).
int integerScaleRows(int columns);
// The window's scale on a desktop with this much room: the largest multiple of 320x240
// that leaves a fifth of it free, and never below 1.
int fittingScale(int deskW, int deskH);

}  // namespace seaward
