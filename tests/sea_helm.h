#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/autopilot/sea_planner.h"
#include "game/game.h"

namespace seaward::sea {

// Writes the key scripts of whole sea games by playing them, the way a player at the
// keyboard would: it sees the screen and the state before each reading, types at most one
// key, and tries every key a few passes ahead on a copy of the game before it types it.
class Helm {
  public:
    enum class Aim {
        // Sail right from section 13 through every section back to 13, then quit with "Q".
        RoundTrip,
        // With each ship, ram an enemy ship when one can be reached, then sail down into
        // whatever lies below until the ship is lost.
        Wrecks,
    };
    Helm(Game& game, Aim aim);

    // For HeadlessHost::onKeyRead.
    void beforeKeyRead(Machine& machine, std::uint64_t readNumber);

    // The keys typed so far, as a key script.
    std::string script() const { return script_; }
    // The sections in the order the ship reached them.
    const std::vector<int>& sections() const { return sections_; }

  private:
    std::string choose(Machine& machine);
    std::string wreck(Machine& machine);
    void replan(Machine& machine, const SeaGoal& goal);
    std::string safest(Machine& machine);

    Game& g_;
    Aim aim_;
    std::string script_;
    std::vector<int> sections_;
    std::vector<std::string> plan_;
    std::size_t planPos_ = 0;
    std::optional<ShipPose> expected_;
    int planSection_ = -1;
    int planShips_ = -1;
    int planKills_ = -1;
    int rammedWith_ = -1;  // the ship count at the last ram
    float lastScore_ = 0;
};

}  // namespace seaward::sea
