#include "result/result_window.h"

#include <SDL.h>

#include <cstdlib>

#include "frontend/common/picture.h"
#include "services/machine.h"

namespace seaward {
namespace {

// The page at 4:3, as the game's window shows it.
constexpr int kLogicalWidth = 640, kLogicalHeight = 480;

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

std::optional<ResultChoice> showResultWindow(const Page& page, int background) {
    if (!haveDisplay() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::nullopt;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Window* window =
        SDL_CreateWindow("Seaward: game over", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kLogicalWidth * 3 / 2, kLogicalHeight * 3 / 2, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                     kScreenWidth, kScreenHeight)
                 : nullptr;
    std::optional<ResultChoice> choice;
    if (texture) {
        const Picture picture = renderPicture(page, background, kCrtNormalSync, kCrtNormalRows);
        SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), kScreenWidth * 3);
        SDL_RenderSetLogicalSize(renderer, kLogicalWidth, kLogicalHeight);
        // Shown again now and then too: a present made before the window was mapped is lost.
        SDL_Event event;
        while (!choice) {
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            if (!SDL_WaitEventTimeout(&event, 250)) continue;
            if (event.type == SDL_QUIT) choice = ResultChoice::Quit;
            if (event.type == SDL_KEYDOWN) {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) choice = ResultChoice::PlayAgain;
                if (key == SDLK_ESCAPE) choice = ResultChoice::Quit;
            }
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return choice;
}

}  // namespace seaward
