#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

namespace seaward {

// The first game controller or joystick as the game port would see it, plugged in or out
// at any time: axes 0 to 200 with 100 at rest, the D-pad as full throw, two buttons.
class GameController {
  public:
    GameController();
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Takes device and button events; a button press comes back as 0 (A) or 4 (B).
    std::optional<int> handle(const SDL_Event& event);
    bool connected() const { return stick_ != nullptr; }
    // The stick's readings now; the rest position without a device.
    std::pair<int, int> readings() const;

  private:
    void openFirst();
    void close();

    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* stick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace seaward
