/*
 * Takes the first SDL device that opens and gives its state as joystick readings and button
 * numbers. A game controller is held in pad_, with stick_ pointing at the joystick beneath it; any
 * other device is held in stick_ alone. handle follows devices as they come and go and turns
 * presses into numbers, while readings asks the open device directly.
 */
#include "frontend/sdl/game_controller.h"

#include "frontend/common/input_relay.h"

namespace seaward {
namespace {

// A single direction beats the axis. With neither or both held, the axis reading stands.
int dpad(bool low, bool high, int axisReading) {
    if (low && !high) return kStickLow;
    if (high && !low) return kStickHigh;
    return axisReading;
}

}  // namespace

GameController::GameController() {
    // SDL counts the starts of each subsystem, so this one is matched by the quit in the
    // destructor and leaves the video running.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    openFirst();
}

GameController::~GameController() {
    close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
}

void GameController::openFirst() {
    // Stops at the first device that yields a stick; one that will not open is passed over for the
    // next.
    for (int i = 0; i < SDL_NumJoysticks() && !stick_; ++i) {
        if (SDL_IsGameController(i)) {
            pad_ = SDL_GameControllerOpen(i);
            if (pad_) stick_ = SDL_GameControllerGetJoystick(pad_);
        } else {
            stick_ = SDL_JoystickOpen(i);
        }
    }
    id_ = stick_ ? SDL_JoystickInstanceID(stick_) : -1;
}

void GameController::close() {
    // With a pad open, stick_ belongs to it and is closed along with it. Closing both would close
    // the joystick twice.
    if (pad_) {
        SDL_GameControllerClose(pad_);
    } else if (stick_) {
        SDL_JoystickClose(stick_);
    }
    pad_ = nullptr;
    stick_ = nullptr;
    id_ = -1;
}

std::optional<int> GameController::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
            // SDL also announces the devices that were there at the start, so an open one must not
            // be opened again.
            if (!stick_) openFirst();
            break;
        case SDL_JOYDEVICEREMOVED:
            if (e.jdevice.which == id_) {
                close();
                // Another device still plugged in takes over at once.
                openFirst();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (pad_ && e.cbutton.which == id_) {
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) return 0;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) return 4;
            }
            break;
        case SDL_JOYBUTTONDOWN:
            // An open controller sends joystick button events besides its own. Without the test
            // for pad_, one press could count twice.
            if (!pad_ && stick_ && e.jbutton.which == id_) {
                if (e.jbutton.button == 0) return 0;
                if (e.jbutton.button == 1) return 4;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::pair<int, int> GameController::readings() const {
    if (pad_) {
        const int x = stickReading(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
        const int y = stickReading(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
        auto held = [&](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(pad_, b) != 0;
        };
        return {
            dpad(held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), x),
            dpad(held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN), y)};
    }
    if (stick_) {
        // A device without this axis reads as at rest.
        int x = SDL_JoystickNumAxes(stick_) > 0 ? stickReading(SDL_JoystickGetAxis(stick_, 0))
                                                : kStickRest;
        int y = SDL_JoystickNumAxes(stick_) > 1 ? stickReading(SDL_JoystickGetAxis(stick_, 1))
                                                : kStickRest;
        if (SDL_JoystickNumHats(stick_) > 0) {
            const Uint8 hat = SDL_JoystickGetHat(stick_, 0);
            // The hat's directions are bits, so a diagonal sets one for x and one for y, and each
            // replaces its own axis.
            x = dpad(hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, x);
            y = dpad(hat & SDL_HAT_UP, hat & SDL_HAT_DOWN, y);
        }
        return {x, y};
    }
    return {kStickRest, kStickRest};
}

}  // namespace seaward
