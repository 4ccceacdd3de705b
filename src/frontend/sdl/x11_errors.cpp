#include "frontend/sdl/x11_errors.h"

#ifdef SEAWARD_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace seaward {

#ifdef SEAWARD_HAVE_X11
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler previousHandler = nullptr;

int forgiving(Display* display, XErrorEvent* error) {
    if (isLateWakeUp(error->error_code, error->request_code)) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

bool isLateWakeUp(int errorCode, int requestCode) {
    return errorCode == BadWindow && requestCode == X_SendEvent;
}

void forgiveLateWakeUps() {
    // Xlib's handler is one for the whole process, so SDL's connections get it too.
    const ErrorHandler was = XSetErrorHandler(forgiving);
    if (was != forgiving) previousHandler = was;
}
#else
bool isLateWakeUp(int, int) {
    return false;
}
void forgiveLateWakeUps() {}
#endif

}  // namespace seaward
