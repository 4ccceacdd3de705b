// Opens the game's display as the window programs do, destroys a window and then sends it
// a message, as SDL's wake-up can, its error read at once or only as SDL quits ("atquit");
// "other" makes a different error on that gone window. Prints "alive" when the program
// outlives it; Xlib's default handler would end it first.
//   seaward-late-wakeup-check sendevent|atquit|other
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "frontend/sdl/sdl_base.h"

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (!seaward::startVideo()) return 3;
    SDL_Window* window = SDL_CreateWindow("late wake-up", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
    if (!window) return 3;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 3;
    Display* display = info.info.x11.display;
    const Window gone = info.info.x11.window;
    SDL_DestroyWindow(window);
    XSync(display, False);
    if (what == "sendevent" || what == "atquit") {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = gone;
        event.xclient.format = 8;
        XSendEvent(display, gone, False, NoEventMask, &event);
    } else {
        XMapWindow(display, gone);
    }
    if (what != "atquit") XSync(display, False);
    SDL_Quit();
    std::puts("alive");
    return 0;
}
