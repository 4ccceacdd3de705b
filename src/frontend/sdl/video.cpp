#include "frontend/sdl/video.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "frontend/sdl/window_manager.h"
#include "frontend/sdl/window_place.h"
#include "services/screen.h"

namespace seaward {
namespace {

// The PC display's shape: 320x200 pixels on a 4:3 tube.
constexpr int kShapeW = 320;
// 240 rather than 200 rows: 320x240 is 4:3 in square window pixels, so each page row is 1.2 times
// as tall as a column is wide.
constexpr int kShapeH = 240;

// Measures the first display only, without its task bars and docks. If SDL can't tell, the answer
// is 2, a 640x480 window.
int desktopScale() {
    SDL_Rect desk{};
    if (SDL_GetDisplayUsableBounds(0, &desk) != 0) return 2;
    return fittingScale(desk.w, desk.h);
}

}  // namespace

namespace {

// Every colour's channels are 0 to 3 steps of `step`.
PixelTable tableOfSteps(const SDL_PixelFormat* format, int step) {
    PixelTable table;
    // The index packs two bits a channel, red highest, and must match PixelTable's operator().
    // Entry 27 is binary 01 10 11: red 1, green 2 and blue 3 steps. With steps of 85 that is 85,
    // 170, 255, which shifted right by 6 give 1, 2, 3 again.
    for (int i = 0; i < 64; ++i) {
        const auto level = [&](int shift) { return static_cast<Uint8>(((i >> shift) & 3) * step); };
        table.values[static_cast<std::size_t>(i)] =
            SDL_MapRGB(format, level(4), level(2), level(0));
    }
    return table;
}

}  // namespace

PixelTable pixelTable(const SDL_PixelFormat* format) {
    return tableOfSteps(format, 85);
}

PixelTable dimmedTable(const SDL_PixelFormat* format) {
    // Steps of 48 give 0, 48, 96 and 144, so full brightness falls to 144 of 255, about 56
    // percent. The table is still looked up by the undimmed colour.
    return tableOfSteps(format, 48);
}

int fittingScale(int deskW, int deskH) {
    // Integer division rounds down, and the tighter side decides: 1920x1080 leaves 1536x864, which
    // holds 4 widths but 3 heights, so the scale is 3.
    return std::max(1, std::min(deskW * 4 / 5 / kShapeW, deskH * 4 / 5 / kShapeH));
}

int integerScaleRows(int columns) {
    // 1 to 5 columns give 1, 2, 4, 5 and 6 rows.
    return static_cast<int>(std::lround(columns * 1.2));
}

SDL_Rect pictureRect(int w, int h, bool integerScale) {
    int dw = 0, dh = 0;
    if (integerScale) {
        // k starts from the width and shrinks until the height fits too. At 1280x960, k = 4 needs
        // 5 x 200 = 1000 rows, so k = 3 is taken: 960x800 placed at 160, 80. k stays at 1 even
        // when that is larger than the window; x or y is then negative, and drawCells clips.
        int k = std::max(1, w / kScreenWidth);
        while (k > 1 && integerScaleRows(k) * kScreenHeight > h) --k;
        dw = kScreenWidth * k;
        dh = kScreenHeight * integerScaleRows(k);
    } else if (w * 3 >= h * 4) {
        // The window is at least as wide as 4:3, so the height limits: 1920x1080 gives 1440x1080
        // with 240 black columns on each side.
        dh = h;
        dw = h * 4 / 3;
    } else {
        dw = w;
        dh = w * 3 / 4;
    }
    return SDL_Rect{(w - dw) / 2, (h - dh) / 2, dw, dh};
}

Video::Video(const Settings& settings)
    : integerScale_(settings.integerScale), screenEffects_(settings.screenEffects) {
    // The window's pixels are the processor's own: no graphics driver is loaded to test or
    // to draw them, which would cost far more memory and threads than the picture needs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int scale = settings.scale > 0 ? settings.scale : desktopScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = kShapeW * scale, h = kShapeH * scale;
    const WindowPlacement& kept = settings.window;
    if (kept.width > 0 && kept.height > 0) {
        w = std::max(kept.width, kShapeW);
        h = std::max(kept.height, kShapeH);
    }
    // The place kept is the frame's, which is where a window manager puts the frame of a
    // window asked for there. One kept from a display that is gone opens in the middle.
    SDL_Rect opening{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
    const int display = kept.placed ? displayHolding({kept.x, kept.y, w, h}) : -1;
    const SDL_Rect area = usableArea(std::max(display, 0));
    const SDL_Rect fitted =
        fitToArea(display >= 0 ? SDL_Rect{kept.x, kept.y, w, h} : SDL_Rect{area.x, area.y, w, h},
                  {}, area, kShapeW, kShapeH);
    if (display >= 0) opening = fitted;
    window_ = SDL_CreateWindow("Seaward", opening.x, opening.y, fitted.w, fitted.h, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kShapeW, kShapeH);
    fitFrame();
    shown_.pixels.assign(kScreenWidth * kScreenHeight, Rgb{0, 0, 0});
    if (settings.fullscreen) setFullscreen(true);
    if (drawOnProcessor(std::vector<CellRow>(kScreenHeight, kAllCells))) return;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              kScreenWidth, kScreenHeight);
    if (!page_)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
    redraw();
}

Video::~Video() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. The surface behind surface_ is SDL's own and goes with the window.
    if (page_) SDL_DestroyTexture(page_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Video::show(const Picture& picture, const std::vector<bool>* rows) {
    std::vector<CellRow> changed(kScreenHeight, 0);
    bool any = false;
    for (int y = 0; y < kScreenHeight; ++y) {
        // An unmarked row isn't even compared. If it did differ, the window and shown_ would both
        // keep the old row until a later call marks it. The vector needs an entry for each page
        // row.
        if (rows && !(*rows)[static_cast<std::size_t>(y)]) continue;
        const auto at = static_cast<std::size_t>(y * kScreenWidth);
        const Rgb* now = &picture.pixels[at];
        Rgb* was = &shown_.pixels[at];
        CellRow cells = 0;
        for (int c = 0; c < kCellsPerRow; ++c) {
            const int x = c * kCellWidth;
            if (std::memcmp(now + x, was + x, kCellWidth * sizeof(Rgb)) == 0) continue;
            // shown_ is brought up to date before drawing, because the draw methods read from it
            // and not from the picture passed in.
            std::copy(now + x, now + x + kCellWidth, was + x);
            cells |= CellRow{1} << c;
        }
        changed[static_cast<std::size_t>(y)] = cells;
        any = any || cells != 0;
    }
    if (any) draw(changed);
}

void Video::redraw() {
    // Whole, borders and all: the picture may have moved (integer scaling) or the window
    // lost what it showed.
    surface_ = nullptr;
    draw(std::vector<CellRow>(kScreenHeight, kAllCells));
}

void Video::draw(const std::vector<CellRow>& changed) {
    if (renderer_) {
        drawWithRenderer();
    } else if (!drawOnProcessor(changed)) {
        // The window's pixels went away with a resize; a fresh surface takes all of it.
        drawOnProcessor(std::vector<CellRow>(kScreenHeight, kAllCells));
    }
}

std::vector<SDL_Rect> drawCells(const Picture& picture, const std::vector<CellRow>& cells,
                                const SDL_Rect& rect, const PixelTable& colours,
                                const WindowPixels& window, const PixelTable* scanLines) {
    std::vector<SDL_Rect> drawn;
    // The picture's part inside the window; a window below the smallest whole multiple
    // shows the middle.
    const int x0 = std::max(0, rect.x), x1 = std::min(window.w, rect.x + rect.w);
    const int y0 = std::max(0, rect.y), y1 = std::min(window.h, rect.y + rect.h);
    if (x1 <= x0 || y1 <= y0) return drawn;
    // The first window column of each page column, and of the one past the last; none is a
    // division by the window's size, which costs more than the drawing of a few cells.
    std::array<int, kScreenWidth + 1> columnStart{};
    for (int sx = 0; sx <= kScreenWidth; ++sx)
        columnStart[static_cast<std::size_t>(sx)] =
            std::clamp(rect.x + (sx * rect.w + kScreenWidth - 1) / kScreenWidth, x0, x1);
    const auto cellStart = [&](int c) {
        return columnStart[static_cast<std::size_t>(c * kCellWidth)];
    };
    // Scan lines only where a page row has rows to spare.
    if (rect.h < 3 * kScreenHeight) scanLines = nullptr;
    // The page row of each window row, stepped to by its remainder.
    const long long top = static_cast<long long>(y0 - rect.y) * kScreenHeight;
    int sy = static_cast<int>(top / rect.h);
    int rest = static_cast<int>(top % rect.h);
    const auto nextRow = [&] {
        for (rest += kScreenHeight; rest >= rect.h; rest -= rect.h) ++sy;
    };
    int drawnSource = -1;
    for (int wy = y0; wy < y1; ++wy, nextRow()) {
        CellRow row = cells[static_cast<std::size_t>(sy)] & kAllCells;
        if (row == 0) continue;
        const bool scanLine = scanLines && rest + kScreenHeight >= rect.h;
        const PixelTable& table = scanLine ? *scanLines : colours;
        Uint32* out = window.pixels + static_cast<std::ptrdiff_t>(wy) * window.pitch;
        const Rgb* in = &picture.pixels[static_cast<std::size_t>(sy * kScreenWidth)];
        int from = x1, to = x0;
        // Each run of changed cells side by side at once.
        while (row != 0) {
            const int first = std::countr_zero(row);
            const int past = first + std::countr_one(row >> first);
            row &= past >= 64 ? 0 : ~CellRow{0} << past;
            const int a = cellStart(first);
            const int b = cellStart(past);
            if (a >= b) continue;
            from = std::min(from, a);
            to = std::max(to, b);
            if (!scanLine && sy == drawnSource) {
                std::memcpy(out + a, out - window.pitch + a, static_cast<std::size_t>(b - a) * 4);
                continue;
            }
            for (int sx = first * kCellWidth; sx < past * kCellWidth; ++sx) {
                const Uint32 v = table(in[sx]);
                const int end = columnStart[static_cast<std::size_t>(sx + 1)];
                for (int x = columnStart[static_cast<std::size_t>(sx)]; x < end; ++x) out[x] = v;
            }
        }
        drawnSource = scanLine ? -1 : sy;
        if (from >= to) continue;
        SDL_Rect* last = drawn.empty() ? nullptr : &drawn.back();
        if (last && last->y + last->h == wy) {
            const int left = std::min(last->x, from), right = std::max(last->x + last->w, to);
            *last = SDL_Rect{left, last->y, right - left, last->h + 1};
        } else {
            drawn.push_back(SDL_Rect{from, wy, to - from, 1});
        }
    }
    return drawn;
}

bool Video::drawOnProcessor(const std::vector<CellRow>& changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    const SDL_Rect rect = pictureRect(surface->w, surface->h, integerScale_);
    // A new surface (the window was resized) holds nothing yet: it is cleared and drawn
    // whole. Otherwise the black around the picture stays, even when every cell changed (a
    // flash of the background colour), and only the picture goes to the window.
    const bool fresh = surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_;
    const bool all = fresh || std::all_of(changed.begin(), changed.end(),
                                          [](CellRow c) { return c == kAllCells; });
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    if (surface->format->format != pixelFormat_) {
        pixelFormat_ = surface->format->format;
        colours_ = pixelTable(surface->format);
        dimmed_ = dimmedTable(surface->format);
    }
    if (fresh) SDL_FillRect(surface, nullptr, 0);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const WindowPixels window{static_cast<Uint32*>(surface->pixels), surface->pitch / 4, surface->w,
                              surface->h};
    const auto drawn =
        drawCells(shown_, all ? std::vector<CellRow>(kScreenHeight, kAllCells) : changed, rect,
                  colours_, window, screenEffects_ ? &dimmed_ : nullptr);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (fresh) return SDL_UpdateWindowSurface(window_) == 0;
    if (drawn.empty()) return true;
    return SDL_UpdateWindowSurfaceRects(window_, drawn.data(), static_cast<int>(drawn.size())) == 0;
}

void Video::drawWithRenderer() {
    std::vector<Uint32> xrgb(shown_.pixels.size());
    for (std::size_t i = 0; i < xrgb.size(); ++i) {
        const Rgb& c = shown_.pixels[i];
        xrgb[i] = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    }
    SDL_UpdateTexture(page_, nullptr, xrgb.data(), kScreenWidth * 4);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect rect = pictureRect(w, h, integerScale_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, page_, nullptr, &rect);
    SDL_RenderPresent(renderer_);
}

bool Video::fullscreen() const {
    return handMadeFullscreen_ ||
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Video::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    if (!on && handMadeFullscreen_) {
        handMadeFullscreen_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x + windowedBorders_.left,
                              windowed_.y + windowedBorders_.top);
        return;
    }
    if (!on) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    const WindowPlacement place = framePlace();
    windowed_ = {place.x, place.y, place.width, place.height};
    windowedBorders_ = frameBorders(window_);
    SDL_Rect display{};
    if (windowManagerRuns(window_) ||
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Where no window manager runs, nobody would make the window fill the screen: it is made
    // borderless and as large as the screen by hand.
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    handMadeFullscreen_ = true;
}

void Video::fitFrame() {
    // The window manager tells its borders a moment after the window is shown.
    FrameBorders borders;
    const int tries = windowManagerRuns(window_) ? 25 : 1;
    for (int i = 0; i < tries; ++i) {
        SDL_PumpEvents();
        borders = frameBorders(window_);
        if (borders.top > 0 || borders.left > 0) break;
        SDL_Delay(8);
    }
    SDL_Rect now{};
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.w, &now.h);
    const SDL_Rect area = usableArea(std::max(0, SDL_GetWindowDisplayIndex(window_)));
    const SDL_Rect fitted = fitToArea(now, borders, area, kShapeW, kShapeH);
    if (fitted.w != now.w || fitted.h != now.h) SDL_SetWindowSize(window_, fitted.w, fitted.h);
    if (fitted.x != now.x || fitted.y != now.y) SDL_SetWindowPosition(window_, fitted.x, fitted.y);
}

void Video::toggleFullscreen() {
    setFullscreen(!fullscreen());
}

void Video::setIntegerScale(bool on) {
    integerScale_ = on;
    redraw();
}

void Video::setScreenEffects(bool on) {
    screenEffects_ = on;
    redraw();
}

WindowPlacement Video::windowedPlace() const {
    if (fullscreen()) return {windowed_.w, windowed_.h, true, windowed_.x, windowed_.y};
    return framePlace();
}

WindowPlacement Video::framePlace() const {
    WindowPlacement place;
    place.placed = true;
    SDL_GetWindowSize(window_, &place.width, &place.height);
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    const FrameBorders borders = frameBorders(window_);
    place.x -= borders.left;
    place.y -= borders.top;
    return place;
}

}  // namespace seaward
