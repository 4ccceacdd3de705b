#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game.h"

namespace seaward {

// The diver's place, its height in half pixels (it sinks half a pixel a frame).
struct DiverPose {
    int x = 0;
    int y2 = 0;
    bool operator==(const DiverPose&) const = default;
};

DiverPose diverPoseOf(const GameState& s);

// Every place of the diver a search can meet, numbered, in half pixels down.
inline constexpr std::size_t kDiverPoses = std::size_t{kScreenWidth} * 2 * kScreenHeight;
constexpr std::size_t diverIndex(const DiverPose& p) {
    return static_cast<std::size_t>(p.y2 * kScreenWidth + p.x);
}

// The pose after a frame with this key; std::nullopt when the visit ends (after a hit).
std::optional<DiverPose> stepDiver(const DiverPose& from, const std::string& key, bool afterHit);

// The cavern as the diver's probes meet it, with the diver and the blinking targets taken
// out. The bars count as closed wherever they stand, as they are drawn now, or as open.
enum class BarMode { Whole, AsDrawn, Open };
class CaveChart {
  public:
    CaveChart(const Game& g, const Page& page, BarMode bars);
    bool open(int x, int y) const;
    bool inZone(int target, int x, double y) const;
    // Some probe of a diver at (x, y) meets target's image.
    bool meetsTarget(int target, int x, int y) const;
    // The target whose image covers the pixel, 0 none; and whether anything else does.
    int targetAt(int px, int py) const {
        return targets_[static_cast<std::size_t>(py * kScreenWidth + px)];
    }
    bool staticBlocked(int px, int py) const { return probeBlocked(px, py); }

    // The diver's image at (x, y) is wholly on the screen where the game lets it be.
    bool onScreen(int x, int y) const;

  private:
    bool probeBlocked(int px, int py) const;
    const GameState& s_;
    int diverWidth_, diverHeight_;
    std::vector<std::uint8_t> blocked_;
    std::vector<std::uint8_t> targets_;  // which target covers each pixel, 0 none
};

// Keys, one per frame, to a hit on target (1 to 6), or with target 0 down out of the cavern
// after the hit.
std::optional<std::vector<std::string>> planCave(const CaveChart& chart, const DiverPose& from,
                                                 int target, bool afterHit);

}  // namespace seaward
