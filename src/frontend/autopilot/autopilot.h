#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/autopilot/cave_timed_search.h"
#include "frontend/autopilot/sea_forecast.h"
#include "frontend/autopilot/sea_planner.h"
#include "frontend/autopilot/sea_timed_search.h"
#include "game/game.h"

namespace seaward {

// Plays the game through the keyboard, as a player would: it looks at the game state and
// the screen just before each keyboard reading and types at most one key. It rams every
// enemy ship, dives in section 13, hits a cavern target, and after the campaigns asked
// for gives up with "Q".
class Autopilot {
  public:
    Autopilot(Game& game, int campaigns);

    // For HeadlessHost::onKeyRead. Returns the key it typed, empty for none.
    std::string beforeKeyRead(Machine& machine, std::uint64_t readNumber);

    int campaignsCompleted() const { return completed_; }
    std::uint64_t rehearsals() const { return rehearsals_; }
    // Ships lost in play, not counting the one "Q" gives up at the end.
    int shipsLost() const { return shipsLost_; }

  private:
    std::string chooseSea(Machine& machine);
    std::string chooseCave(Machine& machine);
    void replanSea(Machine& machine);
    void replanCave(Machine& machine);
    std::string safest(Machine& machine, const std::vector<std::string>& planned,
                       const std::vector<std::string>& alternatives, bool inCave);

    Game& g_;
    int campaigns_;
    int completed_ = 0;
    bool visitDone_ = false;
    std::uint64_t rehearsals_ = 0;
    int shipsLost_ = 0;
    int lastShipsLeft_ = -1;

    // The current plan: keys from planPos_ on, and the pose each should leave.
    std::vector<std::string> plan_;
    std::size_t planPos_ = 0;
    bool planVerified_ = false;
    std::optional<ShipPose> expected_;
    int planSection_ = -1;
    bool arrivedFromRight_ = false;
    int planKills_ = -1;
    bool planInCave_ = false;
    int planCaveHit_ = -1;
    int caveX_ = 0, caveY2_ = 0;
    SeaForecast forecast_;
    SeaTimedSearch seaSearch_;
    CaveTimedSearch caveSearch_;
    bool torpedoSeen_ = false;
};

}  // namespace seaward
