/*
 * Exercises GameController against SDL virtual joysticks, with no hardware needed. A test sets
 * axes, hats or buttons on the virtual device, then pumps, which makes SDL turn the changes into
 * events and hands each to the controller; only then are readings and presses checked. Readings
 * are a horizontal and vertical pair from 0 to 200 with 100 at rest. A device must be attached and
 * pumped before its SDL handle is looked up, since the lookup finds only opened joysticks.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "frontend/sdl/game_controller.h"

namespace seaward {
namespace {

// SDL's virtual joystick stands in for a device plugged in while the game runs.
class VirtualStick : public ::testing::Test {
  protected:
    // Each test starts and quits SDL itself, so no virtual device carries over. The controllers
    // are locals of the test bodies and are destroyed before TearDown calls SDL_Quit.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0)
            << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    int plugIn() {
        // Two axes, two buttons and one hat. The check below is non-fatal because a fatal
        // assertion cannot be used in a function that returns a value.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 1);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    // Lets the controller see what happened, as the host's event loop does.
    std::vector<int> pump(GameController& c) {
        // The virtual setters only store state; this update makes SDL notice it and queue events.
        // The queue is then drained fully, so presses come back in event order and nothing is left
        // for the next pump.
        SDL_JoystickUpdate();
        std::vector<int> presses;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (const auto b = c.handle(e)) presses.push_back(*b);
        }
        return presses;
    }
};

TEST_F(VirtualStick, AxesHatAndButtonsReadAsTheGamePortWhilePluggedInAndOut) {
    GameController controller;
    EXPECT_EQ(controller.readings(), std::make_pair(100, 100)) << "no device: at rest";

    const int index = plugIn();
    pump(controller);
    // The device index is only a position in the current list, so it is converted to the instance
    // ID that identifies this connection.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);

    // The two axis extremes map to the ends of the scale: -32768 to 0 and 32767 to 200.
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    pump(controller);
    EXPECT_EQ(controller.readings(), std::make_pair(0, 200));

    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    // The axes are centred first, so the full throw that follows can come only from the hat.
    SDL_JoystickSetVirtualAxis(stick, 1, 0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
    pump(controller);
    EXPECT_EQ(controller.readings(), std::make_pair(200, 0)) << "the D-pad is full throw";

    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(stick, 1, SDL_PRESSED);
    // Button 1 reports as 4 and button 0 as 0. In the next pump the release of button 1 adds
    // nothing: only presses are returned.
    EXPECT_EQ(pump(controller), std::vector<int>{4});
    SDL_JoystickSetVirtualButton(stick, 1, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    EXPECT_EQ(pump(controller), std::vector<int>{0});
    EXPECT_EQ(controller.readings(), std::make_pair(100, 100));

    // The axis is left at full throw when the device is detached, so a reading of 100 proves that
    // the controller dropped the old value.
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    pump(controller);
    SDL_JoystickDetachVirtual(index);
    pump(controller);
    EXPECT_EQ(controller.readings(), std::make_pair(100, 100)) << "unplugged: back at rest";

    plugIn();
    pump(controller);
    // Index 0 is the new device, as the first one has been detached.
    SDL_Joystick* again = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(0));
    ASSERT_NE(again, nullptr);
    // 16384 is half of the positive range, so the reading lies halfway between 100 and 200.
    SDL_JoystickSetVirtualAxis(again, 0, 16384);
    pump(controller);
    EXPECT_EQ(controller.readings().first, 150) << "plugged in again";
}

TEST_F(VirtualStick, AGamepadSteersWithItsLeftStickAndDPadAndFiresWithAAndB) {
    // Declares the full gamepad set of axes and buttons but no hat, so the D-pad arrives as
    // buttons.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    GameController controller;
    pump(controller);
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);

    // The stick supplies the horizontal reading and the D-pad the vertical one, so both sources
    // must count at the same time.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
    pump(controller);
    EXPECT_EQ(controller.readings(), std::make_pair(200, 200));

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);  // not the game's
    // Button X leaves no entry. The outer parentheses keep the macro from splitting its arguments
    // at the comma inside the braces.
    EXPECT_EQ(pump(controller), (std::vector<int>{0, 4}));
}

// Every direction of the hat and the D-pad, alone and paired, with the stick at rest.
TEST_F(VirtualStick, EveryDirectionOfTheHatAndTheDPadIsFullThrow) {
    // One row serves both devices: the hat value for the plain joystick, the buttons held for the
    // gamepad, and the reading both must give.
    struct Case {
        const char* what;
        Uint8 hat;
        std::vector<SDL_GameControllerButton> dpad;
        std::pair<int, int> reading;
    };
    const Case cases[] = {
        {"centre", SDL_HAT_CENTERED, {}, {100, 100}},
        {"left", SDL_HAT_LEFT, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {0, 100}},
        {"right", SDL_HAT_RIGHT, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, {200, 100}},
        {"up", SDL_HAT_UP, {SDL_CONTROLLER_BUTTON_DPAD_UP}, {100, 0}},
        {"down", SDL_HAT_DOWN, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {100, 200}},
        {"left and up",
         SDL_HAT_LEFTUP,
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP},
         {0, 0}},
        {"left and down",
         SDL_HAT_LEFTDOWN,
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         {0, 200}},
        {"right and up",
         SDL_HAT_RIGHTUP,
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP},
         {200, 0}},
        {"right and down",
         SDL_HAT_RIGHTDOWN,
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         {200, 200}},
    };
    const SDL_GameControllerButton dpad[] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    {
        const int index = plugIn();
        GameController joystick;
        pump(joystick);
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(stick, nullptr);
        for (const Case& c : cases) {
            SDL_JoystickSetVirtualHat(stick, 0, c.hat);
            pump(joystick);
            EXPECT_EQ(joystick.readings(), c.reading) << "hat " << c.what;
        }
        // Removed before the gamepad is attached, so the second controller finds only that device.
        SDL_JoystickDetachVirtual(index);
    }
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    GameController gamepad;
    pump(gamepad);
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    for (const Case& c : cases) {
        for (const auto b : dpad) {
            // All four buttons are set for every case, pressed or released; otherwise a direction
            // held in the previous case would carry over into this one.
            const bool held = std::find(c.dpad.begin(), c.dpad.end(), b) != c.dpad.end();
            SDL_JoystickSetVirtualButton(pad, b, held ? SDL_PRESSED : SDL_RELEASED);
        }
        pump(gamepad);
        EXPECT_EQ(gamepad.readings(), c.reading) << "D-pad " << c.what;
    }
}

}  // namespace
}  // namespace seaward
