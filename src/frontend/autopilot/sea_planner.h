#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/autopilot/page_pixels.h"
#include "game/game.h"
#include "play/play.h"

namespace seaward {

// Where the ship is and how it sails, as the steering sees it between passes.
struct ShipPose {
    int x = 0;
    int y = 0;
    bool facingLeft = false;
    int speed = static_cast<int>(kFullSpeed);
    bool operator==(const ShipPose&) const = default;
};

ShipPose poseOf(const GameState& s);

// Every pose a search can meet, numbered: place, facing and speed (0, 2 or 3).
inline constexpr std::size_t kShipPoses = std::size_t{kScreenWidth} * kScreenHeight * 2 * 3;
constexpr std::size_t poseIndex(const ShipPose& p) {
    const std::size_t speed = p.speed == 0 ? 0 : p.speed == 2 ? 1 : 2;
    return (pixelIndex(p.x, p.y) * 2 + (p.facingLeft ? 1 : 0)) * 3 + speed;
}

// The keys the sea's planners type, by number in searches: none, 4, 6, 8, 2 and S.
enum SeaKey : std::uint8_t { kSeaNoKey, kSeaLeft, kSeaRight, kSeaUp, kSeaDown, kSeaStop };
inline const std::array<std::string, 6> kSeaKeys{"", "4", "6", "8", "2", "S"};
// A key the planners never type counts as none.
SeaKey seaKeyOf(const std::string& key);

// What the next pose is after a pass with this key; std::nullopt when the ship leaves
// the section (exit is then set to -1 or +1).
constexpr std::optional<ShipPose> stepPose(const ShipPose& from, SeaKey key, int* exit) {
    // The edges are whole numbers: whole places compare with them as they are.
    constexpr int leftEdge = static_cast<int>(kShipLeftEdge);
    constexpr int rightEdge = static_cast<int>(kShipRightEdge);
    constexpr int topRow = static_cast<int>(kShipTopRow);
    static_assert(leftEdge == kShipLeftEdge && rightEdge == kShipRightEdge &&
                  topRow == kShipTopRow);
    ShipPose p = from;
    *exit = 0;
    bool headingRight = !p.facingLeft;
    if (p.facingLeft || key == kSeaLeft) {
        p.facingLeft = true;
        headingRight = false;
        p.x -= p.speed;
        if (p.x < leftEdge) {
            *exit = -1;
            return std::nullopt;
        }
    }
    if (headingRight || key == kSeaRight) {
        p.facingLeft = false;
        p.x += p.speed;
        if (p.x > rightEdge) {
            *exit = 1;
            return std::nullopt;
        }
    }
    if (key == kSeaStop) p.speed = toggledSpeed(p.speed);
    constexpr int climb = static_cast<int>(kShipClimb);
    if (key == kSeaDown) {
        p.y += climb;
    } else if (key == kSeaUp) {
        if (!(p.y - climb < topRow)) p.y -= climb;
    }
    return p;
}
inline std::optional<ShipPose> stepPose(const ShipPose& from, const std::string& key, int* exit) {
    return stepPose(from, seaKeyOf(key), exit);
}

struct SeaGoal {
    enum class Kind { Ram, AnyRam, ExitLeft, ExitRight, DiveSpot };
    SeaGoal(Kind k = Kind::ExitRight, std::size_t enemy = 0,
            std::optional<int> height = std::nullopt)
        : kind(k), enemySlot(enemy), exitHeight(height) {}
    Kind kind;
    std::size_t enemySlot;          // Kind::Ram
    std::optional<int> exitHeight;  // exits: leave at this height only
};

// The sea as the ship's probes meet it, with the moving objects taken out.
class SeaChart {
  public:
    SeaChart(const Game& g, const Page& page);
    // No probe point of a ship at (x, y) meets anything.
    bool open(int x, int y) const {
        return onScreen(x, y) &&
               ((openRows_[static_cast<std::size_t>(y * kDrawnRowWords + x / 64)] >> (x % 64)) & 1);
    }
    // Some probe point of a ship at (x, y) meets something.
    bool touches(int x, int y) const { return onScreen(x, y) && !open(x, y); }
    // A ship at (x, y) rams the enemy ship in that slot and nothing else: its probes meet
    // only enemy ships whose corners all lie in its ram box, among them that one.
    bool ramsOnly(int x, int y, std::size_t enemy) const;
    // The places, a box, outside which no ship rams the enemy ship in that slot; empty
    // (x0 > x1) when the chart shows none of it.
    struct Box {
        int x0, y0, x1, y1;
    };
    Box ramPlaces(std::size_t enemy) const;
    // open() and onScreen() for every place, a byte a place (1 or 0), on rows kOpenStride wide with
    // rows and columns beyond the screen's edges that are not: made when first asked.
    static constexpr int kOpenPad = 3;
    static constexpr int kOpenStride = kScreenWidth + kOpenPad;
    const std::vector<std::uint8_t>& openPadded() const;
    // Both of the ship's images on the screen, between the rows the steering allows.
    bool onScreen(int x, int y) const {
        return x >= 0 && x <= rightmostX_ && y >= static_cast<int>(kShipTopRow) && y <= lowestY_;
    }

  private:
    const GameState& s_;
    int rightmostX_, lowestY_;
    // 320 x 200: bit 0 scenery or anything else drawn, bit k enemy ship k of the section.
    std::vector<std::uint8_t> blocked_;
    std::array<int, 8> dx_{}, dy_{};
    std::array<Box, kShipsPerSection + 1> enemyPixels_{};
    std::array<Box, kShipsPerSection + 1> ramPlaces_{};
    bool probesOpen(int x, int y) const;
    void findOpenPlaces();
    // open() for every place, a bit a place, row by row as DrawnBits.
    std::vector<std::uint64_t> openRows_;
    mutable std::vector<std::uint8_t> openPadded_;
};

// The keys, one per pass, that take the ship from its pose to the goal without touching
// anything on the chart; empty when there is no such way.
std::optional<std::vector<std::string>> planSea(const Game& g, const SeaChart& chart,
                                                const ShipPose& from, const SeaGoal& goal);

// The same search from several poses at once; gives which start the keys begin from.
struct SeaRoute {
    std::size_t start = 0;
    std::vector<std::string> keys;
};
std::optional<SeaRoute> planSeaFromAny(const Game& g, const SeaChart& chart,
                                       const std::vector<ShipPose>& starts, const SeaGoal& goal);

// A height at which a ship sailing into section from one side (fromLeft: it arrives at the
// left edge) can go on to the goal there; found on a copy of the game with that section built.
// Only the heights in allowed are tried.
std::optional<int> entryHeight(const Machine& machine, const Game& g, int section, bool fromLeft,
                               int speed, SeaGoal::Kind goal, const std::vector<int>& allowed);

// Every height at which the ship can leave the section on that side from its pose.
std::vector<int> exitHeights(const Game& g, const SeaChart& chart, const ShipPose& from,
                             bool right);

}  // namespace seaward
