#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/autopilot/sea_forecast.h"
#include "frontend/autopilot/sea_planner.h"
#include "frontend/autopilot/search_layers.h"
#include "game/game.h"

namespace seaward {

// The plan the forecast allows: the keys to the goal when it is reached within the frames
// forecast, else the keys that keep the ship clear longest while nearing the goal.
struct TimedPlan {
    std::vector<std::string> keys;
    bool reachesGoal = false;
};

// A beam search over the forecast frames: each frame expands every pose kept with every key,
// drops the poses the hazards of that frame meet, and prunes the rest to the poses nearest the
// goal on the chart plus a few spread over the sea. The storage is kept from search to search.
class SeaTimedSearch {
  public:
    SeaTimedSearch();
    std::optional<TimedPlan> plan(const Game& g, const SeaChart& chart, const SeaForecast& forecast,
                                  const ShipPose& from, const SeaGoal& goal);

  private:
    struct Node {
        ShipPose pose;
        SeaForecast::Shot shot;
        std::int32_t parent;
        std::uint8_t key;
        std::uint16_t toGoal;  // frames from the pose to the goal on the chart
    };

    // Frames from every place to the goal on the chart, moving a climb a frame either way.
    void measure();
    std::uint16_t toGoal(const ShipPose& p) const;
    bool isGoalPlace(int x, int y) const;
    // Frame f from the last layer into next; a plan when a move reaches the goal.
    std::optional<TimedPlan> expand(int f, std::vector<Node>& next);
    // Keeps the nearest poses, and besides them one pose for each small patch of sea.
    void prune(std::vector<Node>& next);
    // The plan that ends with node, the frame's only pose.
    TimedPlan reach(std::vector<Node>& next, const Node& node);
    TimedPlan unwind(std::size_t index, std::optional<std::uint8_t> lastKey, bool reached) const;
    bool leavesAsWanted(int exit, const ShipPose& from) const;
    // Moving onto p in frame f, where some probe meets something, rams an enemy ship the goal
    // allows, and the ship lives on.
    bool rams(int f, const ShipPose& p, const SeaForecast::Shot& shot);
    bool livesOnAfterRam(int f, const ShipPose& p, const SeaForecast::Shot& shot,
                         std::size_t enemy);

    const Game* g_ = nullptr;
    const SeaChart* chart_ = nullptr;
    const SeaForecast* forecast_ = nullptr;
    SeaGoal goal_;
    std::vector<std::uint16_t> toGoal_;
    std::vector<int> places_;  // the measure's queue
    struct Ranked {
        std::uint16_t toGoal;
        std::uint32_t node;
    };
    std::vector<Ranked> order_;  // the pruning's storage
    std::vector<Node> kept_;
    SearchLayers<Node> layers_;
    FrameMarks seen_;
    FrameMarks seenAfterRam_;
    FrameMarks patches_;
};

}  // namespace seaward
