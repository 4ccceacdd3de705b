#pragma once

namespace seaward {

// SDL 2.26 can send its wake-up message to a window it has just destroyed. The server
// answers BadWindow, and Xlib's default handler ends the program for it, now and then at
// the moment a game or the result screen closes. That one error is forgiven; every other
// still goes to the handler that was there. Does nothing off X.
void forgiveLateWakeUps();

// Whether an X error is that late wake-up: BadWindow from SendEvent.
bool isLateWakeUp(int errorCode, int requestCode);

}  // namespace seaward
