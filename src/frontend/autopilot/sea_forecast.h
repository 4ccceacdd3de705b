#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/autopilot/page_pixels.h"
#include "frontend/autopilot/rehearsal.h"
#include "frontend/autopilot/sea_planner.h"
#include "game/game.h"

namespace seaward {

// The passes to come as they will go without the ship: the game draws its random numbers
// in the same order whatever the ship does, until it rams, fires or leaves the section.
// Frame f is the f-th pass from now; the ship typed the f-th key from now sails in it.
class SeaForecast {
  public:
    // Plays up to that many frames ahead on a copy of the machine and game, each when it is
    // first asked about; the storage of the last forecast is used again.
    void foresee(const Machine& machine, const Game& g, int frames);

    // Frame f is forecast: the run goes on that far, within the frames asked for.
    bool reaches(int f) const;
    // How many frames are forecast, all of them played.
    int framesAhead() const;
    // No probe of a ship at (x, y) meets anything in frame f (1 on).
    bool probesClear(int f, int x, int y) const;
    // The same with that enemy ship gone, as a ram in the frame before leaves it.
    bool probesClearOnceRammed(int f, int x, int y, std::size_t enemy) const;
    bool afloat(int f, std::size_t enemy) const;

    // A bomb's shot as the planner follows it; dx 0 when there is none.
    struct Shot {
        float x = 0, y = 0;
        float dx = 0;
    };
    // The bomb's fire in frame f at a ship at (x, y): fired when the ship is level with the
    // bomb, then moved; false when it hits the ship.
    bool shotFlies(int f, const ShipPose& ship, Shot& shot) const;

  private:
    struct Hazards {
        bool bomb = false;
        float bombX = 0, bombY = 0;
        std::array<bool, 4> afloat{};
        const Sprite* enemyLook = nullptr;  // as the frame's screen shows the enemy ships
        int afterBomb = -1;  // the screen the shot meets, the ship aside: -1 the frame's own
    };
    int frames() const { return static_cast<int>(pages_.size()); }
    void playFrame() const;
    // The copy the frames are played on, until they are all played or the run ends.
    mutable std::unique_ptr<GameCopy> copy_;
    int planned_ = 0;
    // each frame's screen without the ship, before its collision step
    mutable std::vector<Page> pages_;
    // The same as bits, each row made when it is first asked about.
    const std::uint64_t* drawnRowAt(int f, int y) const;
    // For each place of a row, whether every probe of a ship there is clear: made when asked.
    const std::uint64_t* clearRowAt(int f, int y) const;
    mutable std::vector<DrawnBits> drawn_, clear_;
    mutable std::vector<std::uint8_t> drawnRowMade_, clearRowMade_;  // frames x rows
    mutable std::vector<Hazards> hazards_;
    mutable std::vector<Page> afterBomb_;
    std::array<int, 8> dx_{}, dy_{};
    bool probesNear_ = false;
    const Game* g_ = nullptr;
    int section_ = 0;
};

}  // namespace seaward
