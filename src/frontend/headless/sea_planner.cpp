/*
 * Finds the keys that sail the ship across one section of the sea. A SeaChart is made from the
 * current screen page, with moving objects taken out and enemy ships marked in all their looks,
 * and tells whether a ship at a position would touch something. planSea searches breadth first
 * over poses, using stepPose to move and the chart to reject, so the list it returns takes the
 * fewest passes. The chart is a snapshot and does not follow later changes to the page or the game
 * state.
 */
#include "frontend/headless/sea_planner.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
// The lowest y at which either ship image still lies wholly on the screen.
constexpr int kLowestY = 186;
// planSea stores indexes into this list and tries the keys in this order, so the order decides
// between equally short ways. The empty string is a pass with no key.
const std::array<std::string, 6> kKeys{"", "4", "6", "8", "2", "S"};
constexpr std::array<int, 3> kSpeeds{0, 2, 3};

// Packs the speeds 0, 2 and 3 into 0, 1 and 2 for the search's tables; any other speed would share
// index 2 with 3.
int speedIndex(int speed) {
    return speed == 0 ? 0 : speed == 2 ? 1 : 2;
}

// Drawing an image twice by XOR brings back what was under it, so this removes a sprite that was
// drawn that way.
void xorSprite(std::vector<std::uint8_t>& pixels, int x, int y, const Sprite& s) {
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) {
            const int px = x + i, py = y + j;
            if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
            pixels[static_cast<std::size_t>(py * kW + px)] ^= static_cast<std::uint8_t>(s.at(i, j));
        }
}

void markSprite(std::vector<std::uint8_t>& blocked, int x, int y, const Sprite& s) {
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) {
            const int px = x + i, py = y + j;
            if (px < 0 || px >= kW || py < 0 || py >= kH || s.at(i, j) == 0) continue;
            blocked[static_cast<std::size_t>(py * kW + px)] = 1;
        }
}

int r(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

ShipPose poseOf(const GameState& s) {
    return {r(s.shipX), r(s.shipY), s.facingLeft == 1, r(s.shipSpeed)};
}

// The order is move, then speed, then height, so S changes the speed from the next pass on.
// Turning is uneven: a ship facing right moves left at once on key 4, but one facing left first
// moves left and then back on key 6. At x = 100 and speed 3 that gives 97, then 100, now facing
// right.
std::optional<ShipPose> stepPose(const ShipPose& from, const std::string& key, int* exit) {
    ShipPose p = from;
    *exit = 0;
    bool headingRight = !p.facingLeft;
    if (p.facingLeft || key == "4") {
        p.facingLeft = true;
        headingRight = false;
        p.x -= p.speed;
        // Tested before a turn's move back, so key 6 at x = 6, facing left at speed 3, still
        // leaves the section: 6 - 3 = 3 is below 5.
        if (p.x < 5) {
            *exit = -1;
            return std::nullopt;
        }
    }
    if (headingRight || key == "6") {
        p.facingLeft = false;
        p.x += p.speed;
        if (p.x > 280) {
            *exit = 1;
            return std::nullopt;
        }
    }
    // Speed 3 cannot be regained once left: S takes 3 to 0, 0 to 2 and 2 to 0.
    if (key == "S") p.speed = p.speed == 0 ? 2 : 0;
    if (key == "2") {
        // No lower limit is applied here; planSea drops poses that are too low with onScreen.
        p.y += 3;
    } else if (key == "8") {
        if (p.y - 3 >= 31) p.y -= 3;
    }
    return p;
}

SeaChart::SeaChart(const Game& g, const Page& page) {
    const GameState& s = g.s;
    std::vector<std::uint8_t> pixels(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Four pixels share a byte, the leftmost in the top bits: x % 4 = 0 shifts by 6, x % 4
            // = 3 by 0.
            const int shift = 6 - 2 * (x % 4);
            pixels[static_cast<std::size_t>(y * kW + x)] =
                (page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)] >> shift) & 3;
        }
    // Take out what moves: it will not be where it is now when the ship gets there.
    if (s.facingLeft == 1)
        xorSprite(pixels, r(s.shipX) + 3, r(s.shipY) - 2, g.spr.sprShipLeft);
    else
        xorSprite(pixels, r(s.shipX), r(s.shipY), g.spr.sprShipRight);
    if (s.torpedoActive == 1) xorSprite(pixels, r(s.torpedoX), r(s.torpedoY), g.spr.sprDot);
    if (s.bombActive == 1) xorSprite(pixels, r(s.bombX), r(s.bombY), g.spr.sprBomb);
    if (s.enemyShotActive == 1) xorSprite(pixels, r(s.enemyShotX), r(s.enemyShotY), g.spr.sprDot);
    if (s.flyerActive == 1) {
        const Sprite& f = s.flyerKind == 1   ? g.spr.sprFlyerC
                          : s.flyerKind == 2 ? g.spr.sprFlyerA
                                             : g.spr.sprFlyerB;
        xorSprite(pixels, r(s.flyerX), r(s.flyerY), f);
    }
    blocked_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) blocked_[i] = pixels[i] != 0;
    // An enemy ship shows one of three looks; keep clear of all of them.
    for (int k = 1; k <= 3; ++k) {
        // Section 2 has its enemies in slots 21 to 23.
        const int j = s.section * 10 + k;
        if (s.enemyDown[static_cast<std::size_t>(j)] == 1) continue;
        const int ex = r(s.enemyX[static_cast<std::size_t>(j)]);
        const int ey = r(s.enemyY[static_cast<std::size_t>(j)]);
        markSprite(blocked_, ex, ey, g.spr.sprEnemyA);
        markSprite(blocked_, ex, ey, g.spr.sprEnemyB);
        markSprite(blocked_, ex, ey, g.spr.sprEnemyC);
    }
    for (int i = 1; i <= 7; ++i) {
        dx_[static_cast<std::size_t>(i)] = r(s.shipProbeDX[static_cast<std::size_t>(i)]);
        dy_[static_cast<std::size_t>(i)] = r(s.shipProbeDY[static_cast<std::size_t>(i)]);
    }
}

bool SeaChart::onScreen(int x, int y) {
    return x >= 0 && x <= 284 && y >= 31 && y <= kLowestY;
}

bool SeaChart::open(int x, int y) const {
    if (!onScreen(x, y)) return false;
    for (std::size_t i = 1; i <= 7; ++i) {
        const int px = x + dx_[i], py = y + dy_[i];
        // A probe off the screen counts as blocked, which also keeps the index below in range.
        if (px < 0 || px >= kW || py < 0 || py >= kH) return false;
        if (blocked_[static_cast<std::size_t>(py * kW + px)]) return false;
    }
    return true;
}

std::optional<std::vector<std::string>> planSea(const Game& g, const SeaChart& chart,
                                                const ShipPose& from, const SeaGoal& goal) {
    const GameState& s = g.s;
    // Gives each pose its own number. At (5, 31), facing right at speed 3, it is ((31 * 320 + 5) *
    // 2 + 0) * 3 + 2 = 59552; facing left adds 3.
    auto index = [](const ShipPose& p) {
        return ((static_cast<std::size_t>(p.y) * kW + static_cast<std::size_t>(p.x)) * 2 +
                (p.facingLeft ? 1 : 0)) *
                   3 +
               static_cast<std::size_t>(speedIndex(p.speed));
    };
    auto isRam = [&](const ShipPose& p) {
        if (goal.kind != SeaGoal::Kind::Ram) return false;
        const float ex = s.enemyX[static_cast<std::size_t>(goal.enemySlot)];
        const float ey = s.enemyY[static_cast<std::size_t>(goal.enemySlot)];
        // The enemy's corner must lie strictly inside a box of 30 by 18 at the ship's position,
        // and a probe must also meet something.
        return p.x < ex && ex < p.x + 30 && p.y < ey && ey < p.y + 18 && chart.touches(p.x, p.y);
    };
    auto isGoal = [&](const ShipPose& p) {
        if (goal.kind == SeaGoal::Kind::DiveSpot) return p.x > 138 && p.x < 142;
        return isRam(p);
    };

    const std::size_t states = static_cast<std::size_t>(kW) * kH * 2 * 3;
    std::vector<std::int32_t> parent(states, -1);
    std::vector<std::uint8_t> viaKey(states, 0);
    std::deque<ShipPose> queue;
    if (from.y < 0 || from.y >= kH || from.x < 0 || from.x >= kW) return std::nullopt;
    const std::size_t start = index(from);
    // The start is its own parent, which marks it as visited, while -1 means not reached yet. It
    // is not tested against the chart, so a search may begin at a blocked position.
    parent[start] = static_cast<std::int32_t>(start);
    queue.push_back(from);

    // Walks the parents back to the start and reverses the keys. Leaving the section has no pose
    // of its own, so that last key is passed in separately.
    auto unwind = [&](std::size_t at, std::optional<std::uint8_t> lastKey) {
        std::vector<std::string> keys;
        if (lastKey) keys.push_back(kKeys[*lastKey]);
        while (at != start) {
            keys.push_back(kKeys[viaKey[at]]);
            at = static_cast<std::size_t>(parent[at]);
        }
        return std::vector<std::string>(keys.rbegin(), keys.rend());
    };

    // An empty list means the ship is there already; std::nullopt means that no way was found.
    if (isGoal(from)) return std::vector<std::string>{};
    while (!queue.empty()) {
        const ShipPose p = queue.front();
        queue.pop_front();
        const std::size_t at = index(p);
        for (std::uint8_t k = 0; k < kKeys.size(); ++k) {
            int exit = 0;
            const auto next = stepPose(p, kKeys[k], &exit);
            if (!next) {
                if ((exit < 0 && goal.kind == SeaGoal::Kind::ExitLeft) ||
                    (exit > 0 && goal.kind == SeaGoal::Kind::ExitRight))
                    return unwind(at, k);
                continue;
            }
            if (!SeaChart::onScreen(next->x, next->y)) continue;
            const std::size_t to = index(*next);
            if (parent[to] != -1) continue;
            // The goal is tested before open, because a ramming pose touches the chart and would
            // be thrown out there.
            if (isGoal(*next)) {
                parent[to] = static_cast<std::int32_t>(at);
                viaKey[to] = k;
                return unwind(to, std::nullopt);
            }
            if (!chart.open(next->x, next->y)) continue;
            parent[to] = static_cast<std::int32_t>(at);
            viaKey[to] = k;
            queue.push_back(*next);
        }
    }
    return std::nullopt;
}

}  // namespace seaward
