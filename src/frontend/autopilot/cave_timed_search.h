#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/autopilot/cave_planner.h"
#include "frontend/autopilot/search_layers.h"
#include "game/game.h"

namespace seaward {

// The cavern search frame by frame, with the bars opening and closing as they will and the
// targets blinking, from the state the screen shows now. Each frame expands every place
// reached with every key and keeps the places no probe meets anything at; the first to hit
// the target (or, after the hit, to sink out of the cavern) ends it. The storage is kept from
// search to search.
class CaveTimedSearch {
  public:
    CaveTimedSearch();
    // Keys, one per frame, to a hit on target (1 to 6), or with target 0 down out of the
    // cavern after the hit; up to maxFrames frames ahead.
    std::optional<std::vector<std::string>> plan(const Game& g, const Page& page,
                                                 const DiverPose& from, int target, bool afterHit,
                                                 int maxFrames);

  private:
    // The bars as moveCaveBars will leave them, frame after frame. All six bars of a kind show
    // the same rows or columns.
    struct BarClock {
        int tick, barOffset, barStep, barColour, slabOffset, slabStep, slabColour;
        std::array<bool, 26> rows{};
        std::array<bool, 59> cols{};
        // The lines a step draws, -1 where a kind of bar draws none.
        struct Lines {
            int row = -1;
            int col = -1;
        };
        Lines advance();
    };
    struct Node {
        DiverPose pose;
        std::int32_t parent;
        std::uint8_t key;
    };

    // The bars and targets as the screen shows them now.
    void readScreen(const Page& page);
    bool barAt(int px, int py) const;
    // Which probes of a diver there meet something: 0 none; bit 1 the target; bit 2 anything else.
    int meets(int x, int y2, bool targetsShown) const;
    // A bar's line drawn this frame crosses the diver's image.
    bool crossedBy(const BarClock::Lines& lines, int x, int y2) const;
    // Frame t from the last layer into next; the keys when a move ends the search.
    std::optional<std::vector<std::string>> expand(int t, std::vector<Node>& next);

    const Game* g_ = nullptr;
    std::optional<CaveChart> chart_;
    int target_ = 0;
    bool afterHit_ = false;
    BarClock clock_{};
    bool targetsShownNow_ = false;
    // For each pixel: 1 + its row in an upright bar, -1 - its column in a lying bar, or 0.
    std::vector<std::int8_t> barCell_;
    // The diver's probes and the bars' places, rounded as the game draws them.
    std::array<int, 6> probeDX_{}, probeDY_{};
    std::array<int, 7> barX_{}, barY_{}, slabX_{}, slabY_{};
    SearchLayers<Node> layers_;
    FrameMarks seen_;
};

}  // namespace seaward
