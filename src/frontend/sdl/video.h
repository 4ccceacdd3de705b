#pragma once

#include <SDL.h>

#include <vector>

#include "frontend/common/picture.h"
#include "services/screen.h"

namespace seaward {

struct VideoSettings {
    int scale = 0;  // window size as a multiple of 320x240; 0 fits the desktop
    bool integerScale = false;
    bool fullscreen = false;
};

// The window: the picture scaled to the 4:3 shape of the original display, centred on black.
// With a graphics card the card scales; without one the picture is stretched row by row
// straight into the window, which costs the processor least.
class Video {
  public:
    explicit Video(const VideoSettings& settings);  // throws std::runtime_error
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    void show(const Picture& picture);
    // Shows the last picture again (the window was uncovered or resized).
    void redraw();
    void toggleFullscreen();
    void setTitle(const char* title) { SDL_SetWindowTitle(window_, title); }
    // A minimised window is not drawn: a present that waits for a blank that never comes
    // would hold the game up.
    bool visible() const {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    }

  private:
    void redrawOnCard();
    bool redrawOnProcessor();
    bool ensureSharpStage(const SDL_Rect& target);

    VideoSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // none when drawing on the processor
    SDL_Texture* page_ = nullptr;
    // The page blown up by whole pixels before the smooth last step, so pixels stay sharp and
    // even at any window size.
    SDL_Texture* sharp_ = nullptr;
    int sharpW_ = 0, sharpH_ = 0;
    bool sharpUnsupported_ = false;
    // The picture as the window's pixels.
    std::vector<Uint32> xrgb_ = std::vector<Uint32>(kScreenWidth * kScreenHeight);
};

// Where a 4:3 picture goes in a window of w x h pixels: as large as fits, centred; with
// integerScale a whole multiple of 320x240.
SDL_Rect pictureRect(int w, int h, bool integerScale);

// Nearest-pixel stretch of sw x sh pixels to dw x dh (dstPitch pixels a row).
void stretchNearest(const Uint32* src, int sw, int sh, Uint32* dst, int dstPitch, int dw, int dh);

}  // namespace seaward
