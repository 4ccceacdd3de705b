#include "frontend/sdl/video.h"

#include <algorithm>
#include <stdexcept>
#include <string>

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

// OpenGL drawn by the processor (no graphics card, a virtual machine, a virtual display)
// costs far more than SDL's own software renderer for the same picture.
bool softwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text) return false;
    const std::string gl(reinterpret_cast<const char*>(text));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (gl.find(soft) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

SDL_Rect pictureRect(int w, int h, bool integerScale) {
    int dw = 0, dh = 0;
    if (integerScale) {
        const int k = std::max(1, std::min(w / kShapeW, h / kShapeH));
        dw = kShapeW * k;
        dh = kShapeH * k;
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
    const int scale = settings.scale > 0 ? settings.scale : fittingScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Seaward", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kShapeW * scale, kShapeH * scale, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kShapeW, kShapeH);
    if (settings.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && softwareOpenGl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (redrawOnProcessor()) return;
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    // The window's own pixel format, so no renderer has to convert.
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              kScreenWidth, kScreenHeight);
    if (!page_)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
    redraw();
}

Video::~Video() {
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (page_) SDL_DestroyTexture(page_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Video::show(const Picture& picture) {
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const Rgb& c = picture.pixels[i];
        xrgb_[i] = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    }
    if (page_) SDL_UpdateTexture(page_, nullptr, xrgb_.data(), kScreenWidth * 4);
    redraw();
}

void Video::redraw() {
    if (renderer_) {
        redrawOnCard();
    } else {
        redrawOnProcessor();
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

bool Video::redrawOnProcessor() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect rect = pictureRect(surface->w, surface->h, settings_.integerScale);
    // A window smaller than the whole multiple shows the picture's middle.
    const int cutX = std::max(0, -rect.x), cutY = std::max(0, -rect.y);
    if (rect.x != 0 || rect.y != 0 || rect.w != surface->w || rect.h != surface->h) {
        SDL_FillRect(surface, nullptr, 0);
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    if (cutX == 0 && cutY == 0) {
        stretchNearest(xrgb_.data(), kScreenWidth, kScreenHeight, pixels + rect.y * pitch + rect.x,
                       pitch, rect.w, rect.h);
    } else {
        std::vector<Uint32> full(static_cast<std::size_t>(rect.w) *
                                 static_cast<std::size_t>(rect.h));
        stretchNearest(xrgb_.data(), kScreenWidth, kScreenHeight, full.data(), rect.w, rect.w,
                       rect.h);
        for (int y = 0; y < std::min(surface->h, rect.h - cutY); ++y) {
            const Uint32* from = &full[static_cast<std::size_t>((y + cutY) * rect.w + cutX)];
            std::copy(from, from + std::min(surface->w, rect.w - cutX), pixels + y * pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window_) == 0;
}

bool Video::ensureSharpStage(const SDL_Rect& rect) {
    if (sharpUnsupported_) return false;
    const int w = kScreenWidth * ((rect.w + kScreenWidth - 1) / kScreenWidth);
    const int h = kScreenHeight * ((rect.h + kScreenHeight - 1) / kScreenHeight);
    if (w == rect.w && h == rect.h) return false;  // whole multiples already: no blur wanted
    if (sharp_ && w == sharpW_ && h == sharpH_) return true;
    if (sharp_) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!sharp_) {
        sharpUnsupported_ = true;
        return false;
    }
    SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    sharpW_ = w;
    sharpH_ = h;
    return true;
}

void Video::redrawOnCard() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect rect = pictureRect(w, h, settings_.integerScale);
    const bool sharp = !settings_.integerScale && ensureSharpStage(rect) &&
                       SDL_SetRenderTarget(renderer_, sharp_) == 0;
    if (sharp) {
        SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, sharp ? sharp_ : page_, nullptr, &rect);
    SDL_RenderPresent(renderer_);
}

void Video::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace seaward
