#pragma once

#include <SDL.h>

#include "frontend/common/picture.h"

namespace seaward {

struct VideoSettings {
    int scale = 0;  // window size as a multiple of 320x240; 0 fits the desktop
    bool integerScale = false;
    bool fullscreen = false;
};

// The window: the picture scaled to the 4:3 shape of the original display, centred on black.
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
    Uint32 windowId() const { return SDL_GetWindowID(window_); }

  private:
    SDL_Rect target() const;
    bool ensureSharpStage(const SDL_Rect& target);

    VideoSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* page_ = nullptr;
    // The page blown up by whole pixels before the smooth last step, so pixels stay sharp and
    // even at any window size.
    SDL_Texture* sharp_ = nullptr;
    int sharpW_ = 0, sharpH_ = 0;
    bool sharpUnsupported_ = false;
    bool software_ = false;
};

// Where a 4:3 picture goes in a window of w x h pixels: as large as fits, centred; with
// integerScale a whole multiple of 320x240.
SDL_Rect pictureRect(int w, int h, bool integerScale);

}  // namespace seaward
