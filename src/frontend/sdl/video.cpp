#include "frontend/sdl/video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "frontend/sdl/window_manager.h"
#include "services/screen.h"

namespace seaward {
namespace {

// The original display's shape: 320x200 pixels on a 4:3 tube.
constexpr int kShapeW = 320;
constexpr int kShapeH = 240;

int fittingScale() {
    SDL_Rect desk{};
    if (SDL_GetDisplayUsableBounds(0, &desk) != 0) return 2;
    return std::max(1, std::min(desk.w * 4 / 5 / kShapeW, desk.h * 4 / 5 / kShapeH));
}

// The window's pixel for a colour of the picture. Every colour the game and its overlays
// show has channels of 0, 85, 170 or 255, so 64 entries hold them all.
class ColourMap {
  public:
    Uint32 operator()(const Rgb& c) const { return table_[index(c)]; }
    void use(const SDL_PixelFormat* format) {
        if (format->format == format_) return;
        format_ = format->format;
        for (int i = 0; i < 64; ++i) {
            const auto level = [&](int shift) {
                return static_cast<Uint8>(((i >> shift) & 3) * 85);
            };
            table_[static_cast<std::size_t>(i)] = SDL_MapRGB(format, level(4), level(2), level(0));
        }
    }

  private:
    static std::size_t index(const Rgb& c) {
        return static_cast<std::size_t>((c.r >> 6) << 4 | (c.g >> 6) << 2 | (c.b >> 6));
    }
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    std::array<Uint32, 64> table_{};
};

ColourMap& colourMap() {
    static ColourMap map;
    return map;
}

}  // namespace

int integerScaleRows(int columns) {
    return static_cast<int>(std::lround(columns * 1.2));
}

SDL_Rect pictureRect(int w, int h, bool integerScale) {
    int dw = 0, dh = 0;
    if (integerScale) {
        int k = std::max(1, w / kScreenWidth);
        while (k > 1 && integerScaleRows(k) * kScreenHeight > h) --k;
        dw = kScreenWidth * k;
        dh = kScreenHeight * integerScaleRows(k);
    } else if (w * 3 >= h * 4) {
        dh = h;
        dw = h * 4 / 3;
    } else {
        dw = w;
        dh = w * 3 / 4;
    }
    return SDL_Rect{(w - dw) / 2, (h - dh) / 2, dw, dh};
}

Video::Video(const VideoSettings& settings) : settings_(settings) {
    // The window's pixels are the processor's own: no graphics driver is loaded to test or
    // to draw them, which would cost far more memory and threads than the picture needs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int scale = settings.scale > 0 ? settings.scale : fittingScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("Seaward", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kShapeW * scale, kShapeH * scale, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kShapeW, kShapeH);
    shown_.pixels.assign(kScreenWidth * kScreenHeight, Rgb{0, 0, 0});
    if (settings.fullscreen) setFullscreen(true);
    if (drawOnProcessor(std::vector<Cells>(kScreenHeight, kAllCells))) return;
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
    if (page_) SDL_DestroyTexture(page_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Video::show(const Picture& picture, const std::vector<bool>* rows) {
    std::vector<Cells> changed(kScreenHeight, 0);
    bool any = false;
    for (int y = 0; y < kScreenHeight; ++y) {
        if (rows && !(*rows)[static_cast<std::size_t>(y)]) continue;
        const auto at = static_cast<std::size_t>(y * kScreenWidth);
        const Rgb* now = &picture.pixels[at];
        Rgb* was = &shown_.pixels[at];
        Cells cells = 0;
        for (int c = 0; c < kCellsPerRow; ++c) {
            const int x = c * kCellWidth;
            if (std::memcmp(now + x, was + x, kCellWidth * sizeof(Rgb)) == 0) continue;
            std::copy(now + x, now + x + kCellWidth, was + x);
            cells |= Cells{1} << c;
        }
        changed[static_cast<std::size_t>(y)] = cells;
        any = any || cells != 0;
    }
    if (any) draw(changed);
}

void Video::redraw() {
    draw(std::vector<Cells>(kScreenHeight, kAllCells));
}

void Video::draw(const std::vector<Cells>& changed) {
    if (renderer_) {
        drawWithRenderer();
    } else if (!drawOnProcessor(changed)) {
        // The window's pixels went away with a resize; a fresh surface takes all of it.
        drawOnProcessor(std::vector<Cells>(kScreenHeight, kAllCells));
    }
}

void stretchNearest(const Uint32* src, int sw, int sh, Uint32* dst, int dstPitch, int dw, int dh) {
    std::vector<int> column(static_cast<std::size_t>(dw));
    for (int x = 0; x < dw; ++x) column[static_cast<std::size_t>(x)] = x * sw / dw;
    int previous = -1;
    for (int y = 0; y < dh; ++y) {
        Uint32* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        const int sy = y * sh / dh;
        if (sy == previous) {
            std::copy(out - dstPitch, out - dstPitch + dw, out);  // a row repeated
            continue;
        }
        const Uint32* in = src + static_cast<std::ptrdiff_t>(sy) * sw;
        if (dw % sw == 0) {
            const int k = dw / sw;  // whole multiples across: no look-up
            for (int x = 0; x < sw; ++x) std::fill_n(out + x * k, k, in[x]);
        } else {
            for (int x = 0; x < dw; ++x) out[x] = in[column[static_cast<std::size_t>(x)]];
        }
        previous = sy;
    }
}

bool Video::drawOnProcessor(const std::vector<Cells>& changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    const SDL_Rect rect = pictureRect(surface->w, surface->h, settings_.integerScale);
    // A new surface (the window was resized) holds nothing yet.
    const bool all =
        surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_ ||
        std::all_of(changed.begin(), changed.end(), [](Cells c) { return c == kAllCells; });
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    if (all) SDL_FillRect(surface, nullptr, 0);
    // The picture's part inside the window; a window below the smallest whole multiple
    // shows the middle.
    const int x0 = std::max(0, rect.x), x1 = std::min(surface->w, rect.x + rect.w);
    const int y0 = std::max(0, rect.y), y1 = std::min(surface->h, rect.y + rect.h);
    if (x1 <= x0 || y1 <= y0) return SDL_UpdateWindowSurface(window_) == 0;
    ColourMap& map = colourMap();
    map.use(surface->format);
    // The page column of every window column, and the first window column of every page one.
    if (static_cast<int>(sourceColumn_.size()) != rect.w) {
        sourceColumn_.resize(static_cast<std::size_t>(rect.w));
        for (int x = 0; x < rect.w; ++x) {
            sourceColumn_[static_cast<std::size_t>(x)] = x * kScreenWidth / rect.w;
        }
    }
    const auto firstColumn = [&](int sx) {
        return std::clamp(rect.x + (sx * rect.w + kScreenWidth - 1) / kScreenWidth, x0, x1);
    };

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    std::vector<SDL_Rect> updated;
    int drawnSource = -1;
    for (int wy = y0; wy < y1; ++wy) {
        const int sy = (wy - rect.y) * kScreenHeight / rect.h;
        const Cells cells = all ? kAllCells : changed[static_cast<std::size_t>(sy)];
        if (cells == 0) continue;
        Uint32* out = pixels + static_cast<std::ptrdiff_t>(wy) * pitch;
        const Rgb* in = &shown_.pixels[static_cast<std::size_t>(sy * kScreenWidth)];
        const int* column = sourceColumn_.data() - rect.x;
        int from = x1, to = x0;
        for (int c = 0; c < kCellsPerRow; ++c) {
            if (!(cells & (Cells{1} << c))) continue;
            const int a = firstColumn(c * kCellWidth), b = firstColumn((c + 1) * kCellWidth);
            if (a >= b) continue;
            from = std::min(from, a);
            to = std::max(to, b);
            if (sy == drawnSource) {
                std::copy(out - pitch + a, out - pitch + b, out + a);  // a row repeated
            } else {
                for (int x = a; x < b; ++x) out[x] = map(in[column[x]]);
            }
        }
        drawnSource = sy;
        if (from >= to) continue;
        SDL_Rect* last = updated.empty() ? nullptr : &updated.back();
        if (last && last->y + last->h == wy) {
            const int left = std::min(last->x, from), right = std::max(last->x + last->w, to);
            *last = SDL_Rect{left, last->y, right - left, last->h + 1};
        } else {
            updated.push_back(SDL_Rect{from, wy, to - from, 1});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (all) return SDL_UpdateWindowSurface(window_) == 0;
    if (updated.empty()) return true;
    return SDL_UpdateWindowSurfaceRects(window_, updated.data(),
                                        static_cast<int>(updated.size())) == 0;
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
    const SDL_Rect rect = pictureRect(w, h, settings_.integerScale);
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
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        return;
    }
    if (!on) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    SDL_Rect display{};
    if (windowManagerRuns(window_) ||
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Where no window manager runs, nobody would make the window fill the screen: it is made
    // borderless and as large as the screen by hand.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    handMadeFullscreen_ = true;
}

void Video::toggleFullscreen() {
    setFullscreen(!fullscreen());
}

}  // namespace seaward
