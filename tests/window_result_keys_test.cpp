// The result screen's keys and gamepad: each answers as the screen says, Alt+Enter never
// plays again, and the window's look comes from the options the game handed over.
#include <gtest/gtest.h>

#include "result/result_keys.h"
#include "result/result_window.h"

namespace seaward {
namespace {

// The event starts zeroed, so a field a case does not set, such as the scancode, reads as 0. A
// repeat other than 0 is how SDL marks the presses a held key goes on sending.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Every member of the SDL_Event union begins with the type, so setting e.type also sets the type
// that cbutton reads. The default is a press; the release case passes SDL_CONTROLLERBUTTONUP.
SDL_Event pad(Uint8 button, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

TEST(ResultKeys, AnswerAsTheScreenSays) {
    using A = ResultAction;
    // Left at its defaults, which the cases below expect to mean F11 for fullscreen and F12 for
    // screenshots.
    const WindowKeyBindings standard;
    WindowKeyBindings moved;
    moved.fullscreen = "F9";
    moved.screenshot = "PrintScreen";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A copy of the Enter press with nothing but its type changed, so the event type alone can
    // account for the missing answer.
    SDL_Event keyUp = key(SDLK_RETURN);
    keyUp.type = SDL_KEYUP;
    struct Case {
        const char* what;
        SDL_Event event;
        // A reference, not a copy: the bindings have to be declared before the table and outlive
        // it, as standard and moved do.
        const WindowKeyBindings& keys;
        std::optional<A> action;
    };
    // Several rows work as pairs. Shift+Enter still plays again, so only Alt turns Enter into the
    // fullscreen key. A held Enter or F11 gives nothing, or one long press would act many times
    // over. With F9 bound, F11 has to give nothing: a moved key replaces the standard one and does
    // not join it.
    const Case cases[] = {
        {"Enter", key(SDLK_RETURN), standard, A::PlayAgain},
        {"keypad Enter", key(SDLK_KP_ENTER), standard, A::PlayAgain},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), standard, A::ToggleFullscreen},
        {"right Alt+Enter", key(SDLK_RETURN, KMOD_RALT), standard, A::ToggleFullscreen},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_LALT), standard, A::ToggleFullscreen},
        {"Shift+Enter", key(SDLK_RETURN, KMOD_LSHIFT), standard, A::PlayAgain},
        {"held Enter", key(SDLK_RETURN, KMOD_NONE, 1), standard, std::nullopt},
        {"Enter let go", keyUp, standard, std::nullopt},
        {"F11", key(SDLK_F11), standard, A::ToggleFullscreen},
        {"held F11", key(SDLK_F11, KMOD_NONE, 1), standard, std::nullopt},
        {"F12", key(SDLK_F12), standard, A::Screenshot},
        {"F11 moved", key(SDLK_F11), moved, std::nullopt},
        {"F9 for fullscreen", key(SDLK_F9), moved, A::ToggleFullscreen},
        {"Print Screen for screenshots", key(SDLK_PRINTSCREEN), moved, A::Screenshot},
        {"Esc", key(SDLK_ESCAPE), standard, A::Quit},
        {"the window closed", quit, standard, A::Quit},
        {"W", key(SDLK_w), standard, A::Watch},
        {"W with Shift", key(SDLK_w, KMOD_LSHIFT), standard, A::Watch},
        {"Up", key(SDLK_UP), standard, A::Previous},
        {"Down", key(SDLK_DOWN), standard, A::Next},
        {"Q", key(SDLK_q), standard, std::nullopt},
        {"space", key(SDLK_SPACE), standard, std::nullopt},
        {"pad A", pad(SDL_CONTROLLER_BUTTON_A), standard, A::PlayAgain},
        {"pad B", pad(SDL_CONTROLLER_BUTTON_B), standard, A::Quit},
        {"pad X", pad(SDL_CONTROLLER_BUTTON_X), standard, A::Watch},
        {"pad Y", pad(SDL_CONTROLLER_BUTTON_Y), standard, std::nullopt},
        {"pad up", pad(SDL_CONTROLLER_BUTTON_DPAD_UP), standard, A::Previous},
        {"pad down", pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), standard, A::Next},
        {"pad A let go", pad(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP), standard,
         std::nullopt},
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run names every row that is wrong.
    for (const Case& c : cases) EXPECT_EQ(resultAction(c.event, c.keys), c.action) << c.what;
}

// The look the game hands over names only what it says yes to.
ResultLook handed(bool fullscreen, int scale, bool integerScale) {
    // False, or a scale of 0, leaves the field as a default ResultLook has it. An expected look
    // built this way therefore also checks that nothing was set without being asked for.
    ResultLook look;
    if (fullscreen) look.fullscreen = true;
    if (scale > 0) look.scale = scale;
    if (integerScale) look.integerScale = true;
    return look;
}

// The scale rows fix the range at both ends: 1 and 16 are taken, while 0, 17, -2 and a --scale
// with no value after it leave the look without a scale. A path that merely ends in --fullscreen
// must not turn fullscreen on, and an option the look has no use for, --mute, is passed over.
TEST(ResultKeys, TheLookComesFromTheOptionsHandedOver) {
    struct Case {
        std::vector<std::string> args;
        ResultLook look;
    };
    const Case cases[] = {
        {{}, handed(false, 0, false)},
        {{"--fullscreen"}, handed(true, 0, false)},
        {{"--main-program", "/x/--fullscreen", "--scale", "3"}, handed(false, 3, false)},
        {{"--scale", "5", "--integer-scale", "--mute"}, handed(false, 5, true)},
        {{"--scale", "1"}, handed(false, 1, false)},
        {{"--scale", "16"}, handed(false, 16, false)},
        {{"--scale", "17"}, handed(false, 0, false)},
        {{"--scale", "0"}, handed(false, 0, false)},
        {{"--scale", "-2"}, handed(false, 0, false)},
        {{"--scale"}, handed(false, 0, false)},
    };
    for (const Case& c : cases) {
        const ResultLook look = lookFromArguments(c.args);
        // The message gives only the number of arguments, so the five rows of --scale with a value
        // all report 2; the table has to be searched to tell them apart.
        EXPECT_TRUE(look == c.look) << c.args.size();
    }
}

// The window opens with the look handed over where it names one, else as the player kept it;
// a scale asked for decides the size over the kept one.
TEST(ResultKeys, TheWindowTakesTheLookHandedOverBeforeTheKeptSettings) {
    // Each value here differs from what plain is expected to hold, so a setting lost on the way
    // shows up as a 0 in the result.
    Settings kept;
    kept.scale = 3;
    kept.integerScale = true;
    kept.fullscreen = true;
    kept.screenEffects = true;
    kept.window = {800, 600, true, 10, 20};
    const Settings plain;
    // Flattens the settings into numbers so that one comparison covers all nine and a failure
    // prints them together. The bools become 0 or 1, and the order has to stay that of the video
    // rows.
    const auto fields = [](const Settings& s) {
        const WindowPlacement& w = s.window;
        return std::vector<int>{s.scale, s.integerScale, s.fullscreen, s.screenEffects,
                                w.width, w.height,       w.placed,     w.x,
                                w.y};
    };
    struct Case {
        const char* what;
        ResultLook look;
        const Settings& kept;
        std::vector<int> video;  // scale, integer, fullscreen, effects, width, height, placed, x, y
    };
    // With 5 handed over and 3 kept, the scale becomes 5 and the kept 800 by 600 becomes 0 by 0,
    // while the place 10,20 stays. The false values passed to handed switch nothing off: kept
    // fullscreen and integer scale are still 1 in those rows.
    const Case cases[] = {
        {"nothing handed over or kept", {}, plain, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"all kept", {}, kept, {3, 1, 1, 1, 800, 600, 1, 10, 20}},
        {"all handed over", handed(true, 5, true), plain, {5, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"a scale over the kept size",
         handed(false, 5, false),
         kept,
         {5, 1, 1, 1, 0, 0, 1, 10, 20}},
        {"the smallest scale over the kept size",
         handed(false, 1, false),
         kept,
         {1, 1, 1, 1, 0, 0, 1, 10, 20}},
        {"integer scale handed over only",
         handed(false, 0, true),
         plain,
         {0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"fullscreen handed over only", handed(true, 0, false), plain, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fields(resultSettings(c.look, c.kept)), c.video) << c.what;
}

// Up and Down come round at either end of the list, whichever its length.
TEST(ResultKeys, UpAndDownComeRoundAtEitherEndOfTheReplays) {
    struct Case {
        // Places count from 0 and are unsigned, so a step up from 0 must give the last place, 2 of
        // 3, and not a huge number from going below zero.
        std::size_t selected;
        int step;
        std::size_t count, chosen;
    };
    // A list of one stays at 0 both ways, and in a list of two either direction leads to the other
    // entry.
    const Case cases[] = {
        {0, +1, 3, 1}, {1, +1, 3, 2}, {2, +1, 3, 0}, {0, -1, 3, 2}, {2, -1, 3, 1},
        {1, -1, 3, 0}, {0, -1, 1, 0}, {0, +1, 1, 0}, {0, -1, 2, 1}, {1, +1, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepChoice(c.selected, c.step, c.count), c.chosen)
            << c.selected << (c.step > 0 ? " down" : " up") << " of " << c.count;
}

}  // namespace
}  // namespace seaward
