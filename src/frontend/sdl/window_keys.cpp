/*
 * Turns the key names in the settings into SDL keycodes, and answers key presses from the tables
 * this makes. windowKeyTable and gameKeyTable build the tables; windowAction and boundGameKey
 * search them front to back, so the first entry for a key wins. Nothing is kept between calls, so
 * changed bindings take effect only through newly built tables. Steering goes by scancode and uses
 * neither table, and the card and hint texts come from the settings directly.
 */
#include "frontend/sdl/window_keys.h"

namespace seaward {
namespace {

std::string keyName(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

}  // namespace

// Shift, Caps Lock and the like only change what another key makes.
bool modifierOnly(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
        case SDLK_MODE:
            return true;
        default:
            return false;
    }
}

WindowKeyTable windowKeyTable(const WindowKeyBindings& bindings) {
    // Default-constructed, so each member holds the default name that an unknown one falls back
    // on.
    const WindowKeyBindings standard;
    // Pointers to members let one loop read the same field from both bindings and standard. The
    // order matters when two actions share a key: the earlier one gets it.
    const std::pair<std::string WindowKeyBindings::*, WindowAction> fields[] = {
        {&WindowKeyBindings::help, WindowAction::Help},
        {&WindowKeyBindings::mute, WindowAction::Mute},
        {&WindowKeyBindings::volumeDown, WindowAction::VolumeDown},
        {&WindowKeyBindings::volumeUp, WindowAction::VolumeUp},
        {&WindowKeyBindings::effects, WindowAction::ScreenEffects},
        {&WindowKeyBindings::integerScale, WindowAction::IntegerScale},
        {&WindowKeyBindings::fullscreen, WindowAction::Fullscreen},
        {&WindowKeyBindings::screenshot, WindowAction::Screenshot},
        {&WindowKeyBindings::pause, WindowAction::Pause},
    };
    WindowKeyTable table;
    for (const auto& [member, action] : fields) {
        SDL_Keycode key = SDL_GetKeyFromName((bindings.*member).c_str());
        if (key == SDLK_UNKNOWN) {
            table.unknown.push_back(bindings.*member);
            key = SDL_GetKeyFromName((standard.*member).c_str());
        }
        table.keys.emplace_back(key, action);
    }
    // These come last, so an action bound to Escape or Pause is found before the pause entry.
    table.keys.emplace_back(SDLK_ESCAPE, WindowAction::Pause);
    table.keys.emplace_back(SDLK_PAUSE, WindowAction::Pause);
    return table;
}

GameKeyTable gameKeyTable(const GameKeyBindings& bindings) {
    const GameKeyBindings standard;
    GameKeyTable table;
    for (const GameKeyAction& a : kGameKeyActions) {
        // The names are compared as text, before SDL looks them up; a binding left at its default
        // needs no entry.
        if (bindings.*a.key == standard.*a.key) continue;
        const SDL_Keycode key = SDL_GetKeyFromName((bindings.*a.key).c_str());
        if (key == SDLK_UNKNOWN) {
            table.unknown.push_back(bindings.*a.key);
            // Skipped before moved grows, so the action's character is not listed as moved off its
            // default key.
            continue;
        }
        table.keys.emplace_back(key, a.typed);
        table.moved += a.typed;
    }
    return table;
}

std::optional<char> boundGameKey(const GameKeyTable& table, const SDL_Keysym& key) {
    // Shift and Caps Lock are not in the mask, so a bound key types the same character with or
    // without them.
    if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
    for (const auto& [code, typed] : table.keys)
        if (code == key.sym) return typed;
    return std::nullopt;
}

std::optional<WindowAction> windowAction(const WindowKeyTable& table, const SDL_Keysym& key) {
    // Must come before the modifier test below, which turns away every key held with Alt.
    if ((key.mod & KMOD_ALT) != 0 && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))
        return WindowAction::Fullscreen;
    // With Ctrl, Alt or the logo key a key is the desktop's, never the window's.
    if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
    for (const auto& [code, action] : table.keys)
        if (code == key.sym) return action;
    return std::nullopt;
}

StartCard windowStartCard(const Settings& settings) {
    StartCard card{gameKeys(settings.arrowKeys, settings.gameKeys), windowKeys(settings.keys)};
    card.note = capitalsNote(settings.gameKeys);
    card.prompt = "any key plays, " + keyName(kPracticeKey) + " practises";
    return card;
}

// The bound name appears as the settings spell it, not in SDL's spelling as on the card.
std::string pauseHint(const WindowKeyBindings& bindings) {
    return bindings.pause + ", Esc or Pause goes on";
}

std::vector<CardKey> windowKeys(const WindowKeyBindings& k) {
    const auto name = [](const std::string& key) {
        const char* n = SDL_GetKeyName(SDL_GetKeyFromName(key.c_str()));
        // The copy is needed because SDL may reuse its buffer at the next call, and the volume
        // line asks for two names. SDL's name for an unknown key is empty, so then the text from
        // the settings is shown.
        return std::string(n && *n ? n : key.c_str());
    };
    return {
        {name(k.help), "this card of keys"},
        {name(k.mute), "sound off / on"},
        {name(k.volumeDown) + " " + name(k.volumeUp), "volume down / up"},
        {name(k.effects), "screen effects"},
        {name(k.integerScale), "integer scaling"},
        {name(k.fullscreen), "fullscreen (or Alt+Enter)"},
        {name(k.screenshot), "screenshot"},
        {name(k.pause) + " Esc", "pause / go on (or Pause)"},
    };
}

// The arrows type the digits of the keypad keys that point the same way, such as 4 for left.
std::optional<char> steeringKey(SDL_Scancode scancode, bool arrowKeys) {
    switch (scancode) {
        case SDL_SCANCODE_LEFT:
            return arrowKeys ? std::optional<char>('4') : std::nullopt;
        case SDL_SCANCODE_RIGHT:
            return arrowKeys ? std::optional<char>('6') : std::nullopt;
        case SDL_SCANCODE_UP:
            return arrowKeys ? std::optional<char>('8') : std::nullopt;
        case SDL_SCANCODE_DOWN:
            return arrowKeys ? std::optional<char>('2') : std::nullopt;
        case SDL_SCANCODE_KP_0:
            return '0';
        default:
            // The keypad's digits by where they sit, whatever Num Lock makes of them.
            if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
                // SDL numbers the keypad's 1 to 9 in a row, so the 7 lies 6 past the 1 and gives
                // '1' + 6 = '7'. Its 0 comes after the 9 and so has its own case.
                return static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1));
            }
            return std::nullopt;
    }
}

}  // namespace seaward
