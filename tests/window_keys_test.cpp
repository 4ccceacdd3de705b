// The window's own keys: which it takes (and so the game never sees), and what they do.
#include <gtest/gtest.h>

#include "frontend/sdl/sdl_host.h"

namespace seaward {
namespace {

// Fills in the scancode along with the keycode, as a real key event carries both and a lookup may
// use either.
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = SDL_GetScancodeFromKey(sym);
    k.mod = mod;
    return k;
}

TEST(WindowKeys, TheWindowTakesItsKeysAndLeavesTheGamesAlone) {
    // Default bindings must all be names that the table can resolve, so its list of unknown names
    // stays empty.
    const WindowKeyTable table = windowKeyTable({});
    EXPECT_TRUE(table.unknown.empty());
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        // nullopt means the window leaves the key alone and it stays available to the game.
        std::optional<WindowAction> action;
    } cases[] = {
        {SDLK_F1, KMOD_NONE, WindowAction::Help},
        {SDLK_F2, KMOD_NONE, WindowAction::Mute},
        {SDLK_F3, KMOD_NONE, WindowAction::VolumeDown},
        {SDLK_F4, KMOD_NONE, WindowAction::VolumeUp},
        {SDLK_F5, KMOD_NONE, WindowAction::ScreenEffects},
        {SDLK_F6, KMOD_NONE, WindowAction::IntegerScale},
        {SDLK_F11, KMOD_NONE, WindowAction::Fullscreen},
        {SDLK_RETURN, KMOD_LALT, WindowAction::Fullscreen},
        {SDLK_RETURN, KMOD_RALT, WindowAction::Fullscreen},
        {SDLK_KP_ENTER, KMOD_LALT, WindowAction::Fullscreen},
        {SDLK_KP_ENTER, KMOD_NONE, std::nullopt},
        {SDLK_F12, KMOD_NONE, WindowAction::Screenshot},
        {SDLK_p, KMOD_NONE, WindowAction::Pause},
        {SDLK_p, KMOD_LSHIFT, WindowAction::Pause},
        {SDLK_ESCAPE, KMOD_NONE, WindowAction::Pause},
        {SDLK_PAUSE, KMOD_NONE, WindowAction::Pause},
        // The game's keys, and keys the desktop uses, are never the window's.
        {SDLK_4, KMOD_NONE, std::nullopt},
        {SDLK_6, KMOD_NONE, std::nullopt},
        {SDLK_8, KMOD_NONE, std::nullopt},
        {SDLK_2, KMOD_NONE, std::nullopt},
        {SDLK_s, KMOD_LSHIFT, std::nullopt},
        {SDLK_q, KMOD_LSHIFT, std::nullopt},
        {SDLK_SPACE, KMOD_NONE, std::nullopt},
        {SDLK_RETURN, KMOD_NONE, std::nullopt},
        {SDLK_LEFT, KMOD_NONE, std::nullopt},
        {SDLK_KP_4, KMOD_NONE, std::nullopt},
        {SDLK_F4, KMOD_LALT, std::nullopt},
        {SDLK_p, KMOD_LCTRL, std::nullopt},
    };
    // Modifiers decide some cases: Enter is the window's only with Alt, Shift leaves P as Pause,
    // but Ctrl+P is not taken, and neither is Alt+F4 although F4 alone turns the volume up.
    for (const Case& c : cases) {
        EXPECT_EQ(windowAction(table, keysym(c.sym, c.mod)), c.action)
            << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

TEST(WindowKeys, BindingsMoveTheKeysAndUnknownNamesKeepTheirDefaults) {
    // One letter, one named key and one name that doesn't exist. The first two replace their
    // defaults, F1 and P, and the last must leave Mute on F2.
    WindowKeyBindings bindings;
    bindings.help = "H";
    bindings.pause = "Backspace";
    bindings.mute = "No Such Key";
    const WindowKeyTable table = windowKeyTable(bindings);
    // Just the name that failed is reported, so a caller can tell the player which one it was.
    ASSERT_EQ(table.unknown, std::vector<std::string>{"No Such Key"});
    EXPECT_EQ(windowAction(table, keysym(SDLK_h)), WindowAction::Help);
    EXPECT_EQ(windowAction(table, keysym(SDLK_F1)), std::nullopt);
    EXPECT_EQ(windowAction(table, keysym(SDLK_BACKSPACE)), WindowAction::Pause);
    EXPECT_EQ(windowAction(table, keysym(SDLK_p)), std::nullopt);  // P is free again
    // Esc pauses whatever the binding says, so a changed pause key never takes it away.
    EXPECT_EQ(windowAction(table, keysym(SDLK_ESCAPE)), WindowAction::Pause);
    EXPECT_EQ(windowAction(table, keysym(SDLK_F2)), WindowAction::Mute);
    // The card lists the keys as they are bound.
    const auto card = windowKeys(bindings);
    // The card starts with help and ends with pause, where the fixed Esc is listed after the bound
    // key. The hint below adds the Pause key too.
    EXPECT_EQ(card.front().key, "H");
    EXPECT_EQ(card.back().key, "Backspace Esc");
    EXPECT_EQ(pauseHint(bindings), "Backspace, Esc or Pause goes on");
}

}  // namespace
}  // namespace seaward
