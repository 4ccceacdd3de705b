#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finale/finale.h"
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

// The keys the cave's planners type, by number in searches: none, then kDiverMoves' keys.
enum DiverKey : std::uint8_t {
    kDiverNoKey,
    kDiverLeftKey,
    kDiverRightKey,
    kDiverDownKey,
    kDiverUpKey
};
inline const std::array<std::string, 5> kDiverKeys{"", kDiverLeft.key, kDiverRight.key,
                                                   kDiverDown.key, kDiverUp.key};
// A key the planners never type counts as none.
DiverKey diverKeyOf(const std::string& key);

// The pose after a frame with this key; std::nullopt when the visit ends (after a hit).
// A pose counts its height in half pixels.
constexpr std::optional<DiverPose> stepDiver(const DiverPose& from, DiverKey key, bool afterHit) {
    DiverPose p = from;
    if (key != kDiverNoKey) {
        const DiverMove& move = kDiverMoves[key - 1];
        p.x += static_cast<int>(move.dx);
        p.y2 += static_cast<int>(move.dy * 2);
    }
    p.y2 += static_cast<int>(kDiverSinking * 2);
    if (p.y2 > static_cast<int>(kCaveFloor * 2)) {
        if (afterHit) return std::nullopt;
        p.y2 = from.y2;
    }
    return p;
}
inline std::optional<DiverPose> stepDiver(const DiverPose& from, const std::string& key,
                                          bool afterHit) {
    return stepDiver(from, diverKeyOf(key), afterHit);
}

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
    int diverWidth_, diverHeight_, topRow_;
    std::vector<std::uint8_t> blocked_;
    std::vector<std::uint8_t> targets_;  // which target covers each pixel, 0 none
};

// Keys, one per frame, to a hit on target (1 to 6), or with target 0 down out of the cavern
// after the hit.
std::optional<std::vector<std::string>> planCave(const CaveChart& chart, const DiverPose& from,
                                                 int target, bool afterHit);

}  // namespace seaward
