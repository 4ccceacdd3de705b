#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/common/overlay.h"
#include "frontend/common/settings.h"

// The window's keys: the table of its own actions, the game's keys as bound, the cards that
// list them, and what the keypad and arrows type.
namespace seaward {

// What the window's keys do. Escape and Pause always pause; Alt+Enter is fullscreen too.
enum class WindowAction {
    Help,
    Mute,
    VolumeDown,
    VolumeUp,
    ScreenEffects,
    IntegerScale,
    Fullscreen,
    Screenshot,
    Pause
};
struct WindowKeyTable {
    std::vector<std::pair<SDL_Keycode, WindowAction>> keys;
    std::vector<std::string> unknown;  // names SDL knows no key by: their defaults hold
};
WindowKeyTable windowKeyTable(const WindowKeyBindings& bindings);
// The window's action for a key pressed, if it takes the key; the game never sees it then.
std::optional<WindowAction> windowAction(const WindowKeyTable& table, const SDL_Keysym& key);

// The keys the window keeps for itself, as the start card and the help card list them.
std::vector<CardKey> windowKeys(const WindowKeyBindings& bindings = {});

// The game's keys bound away from their defaults: each types its action's character, and
// the text of the action's own key no longer does.
struct GameKeyTable {
    std::vector<std::pair<SDL_Keycode, char>> keys;
    std::string moved;                 // the characters whose default key types nothing now
    std::vector<std::string> unknown;  // names SDL knows no key by: their defaults hold
};
GameKeyTable gameKeyTable(const GameKeyBindings& bindings);
// The character a key pressed types for the game, when a binding moved one onto it.
std::optional<char> boundGameKey(const GameKeyTable& table, const SDL_Keysym& key);

// The key on the start card that asks for a practice instead of the game.
inline constexpr SDL_Keycode kPracticeKey = SDLK_F7;
// The start card as the window shows it: the game's keys, the window's, and how to play or
// practise.
StartCard windowStartCard(const Settings& settings);

// Under PAUSED: the keys that go on.
std::string pauseHint(const WindowKeyBindings& bindings);

// Shift, Caps Lock and the like only change what another key makes.
bool modifierOnly(SDL_Keycode key);

// What a key of the window types for the game, beside the text it makes: the arrow keys (when
// they steer) and the keypad's digits, with Num Lock on or off.
std::optional<char> steeringKey(SDL_Scancode scancode, bool arrowKeys);

}  // namespace seaward
