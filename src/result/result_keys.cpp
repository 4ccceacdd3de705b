/*
 * Turns one SDL event into at most one result-screen action; other events give nothing. For keys
 * the order of the tests decides: Enter first, then the two keys bound in the settings, then the
 * fixed ones. A binding therefore cannot take over Enter, but it does win over Escape, W and the
 * arrows.
 */
#include "result/result_keys.h"

namespace seaward {
namespace {

bool isKey(SDL_Keycode key, const std::string& name) {
    // SDL gives SDLK_UNKNOWN for a name it does not know; without the check such a binding would
    // match a key event whose own code is unknown.
    const SDL_Keycode bound = SDL_GetKeyFromName(name.c_str());
    return bound != SDLK_UNKNOWN && key == bound;
}

}  // namespace

std::optional<ResultAction> resultAction(const SDL_Event& event, const WindowKeyBindings& keys) {
    switch (event.type) {
        case SDL_QUIT:
            return ResultAction::Quit;
        case SDL_KEYDOWN: {
            if (event.key.repeat) return std::nullopt;
            const SDL_Keycode key = event.key.keysym.sym;
            // KMOD_ALT covers the left and the right Alt key; only Enter looks at it.
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                return alt ? ResultAction::ToggleFullscreen : ResultAction::PlayAgain;
            // With fullscreen bound to "W", that key toggles the window and no longer reaches
            // Watch below.
            if (isKey(key, keys.fullscreen)) return ResultAction::ToggleFullscreen;
            if (isKey(key, keys.screenshot)) return ResultAction::Screenshot;
            if (key == SDLK_ESCAPE) return ResultAction::Quit;
            if (key == SDLK_w) return ResultAction::Watch;
            if (key == SDLK_UP) return ResultAction::Previous;
            if (key == SDLK_DOWN) return ResultAction::Next;
            return std::nullopt;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    return ResultAction::PlayAgain;
                case SDL_CONTROLLER_BUTTON_B:
                    return ResultAction::Quit;
                case SDL_CONTROLLER_BUTTON_X:
                    return ResultAction::Watch;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    return ResultAction::Previous;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    return ResultAction::Next;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace seaward
