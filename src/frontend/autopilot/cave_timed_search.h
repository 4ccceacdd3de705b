#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/autopilot/cave_planner.h"
#include "frontend/autopilot/page_pixels.h"
#include "game/game.h"

namespace seaward {

// The cavern search frame by frame, with the bars opening and closing as they will and the
// targets blinking, from the state the screen shows now. Each frame takes every place reached
// with every key at once, as rows of bits, and keeps the places no probe meets anything at;
// the first frame in which one hits the target (or, after the hit, sinks out of the cavern)
// ends it, and the keys are found back from there. The storage is kept from search to search.
class CaveTimedSearch {
  public:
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
    // A row of bits a place across, the diver's places from x 0.
    using Row = std::array<std::uint64_t, kDrawnRowWords>;

    // The bars and targets as the screen shows them now, and what never changes in the search.
    void readScreen(const Game& g, const Page& page);
    // For frame t: which places a diver must not be at (a probe meets anything, or a bar's line
    // crosses its image), and which hit the target.
    void markFrame(int t);
    // The places a probe meets something at, for each of the image's rows: bit 2 things, bit 1
    // the target, as meets() saw them.
    void probeRows(const std::vector<Row>& things, bool outsideMeets, std::vector<Row>& met) const;
    std::vector<std::string> keysTo(int frame, DiverPose to, std::optional<std::uint8_t> last);
    Row& layerRow(int frame, int y2) {
        return layers_[static_cast<std::size_t>(frame) * kDiverRows + static_cast<std::size_t>(y2)];
    }

    static constexpr int kDiverRows = 2 * kScreenHeight;
    int target_ = 0;
    bool afterHit_ = false;
    BarClock clock_{};
    bool targetsShownNow_ = false;
    int diverWidth_ = 0, diverHeight_ = 0, topRow_ = 0;
    std::array<int, 6> probeDX_{}, probeDY_{};
    std::array<Row, 6> probeIn_{};  // the places from which each probe lands on the screen
    std::array<int, 7> barX_{}, barY_{}, slabX_{}, slabY_{};
    // The zone before the target: the diver's heights (half pixels) and places across.
    int zoneLow_ = 0, zoneHigh_ = -1;
    Row zoneX_{};
    // Pixel rows: scenery but the targets, the target's image, the other targets' images.
    std::vector<Row> scenery_, mine_, others_;
    // Each bar pixel with 1 + its row in an upright bar, or -1 - its column in a lying bar.
    std::vector<std::pair<std::size_t, std::int8_t>> barCells_;
    // By the row of the diver's image (0 to the screen's height), the places where a probe
    // meets the scenery or the screen's edge, the other targets, the target.
    std::vector<Row> metScenery_, metOthers_, metMine_;
    // The bars closed as the clock stood when last marked, and where a probe meets them.
    bool barsMarked_ = false;
    std::array<bool, 26> barsRows_{};
    std::array<bool, 59> barsCols_{};
    std::vector<Row> things_, metBars_;
    // The frame's: a probe meets a thing; the diver must not be there; it hits the target.
    std::vector<Row> metThings_, avoid_, hits_;
    // Every frame's places reached, a row per half pixel down.
    std::vector<Row> layers_;
    std::vector<std::pair<int, int>> spans_;  // each layer's rows, the lowest and highest
};

}  // namespace seaward
