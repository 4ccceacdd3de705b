/*
 * Plans the diver's keys through a still picture of the cavern. CaveChart copies the page into one
 * map of blocked pixels and another of target owners; planCave then searches breadth first over
 * diver poses, moving with stepDiver and asking the chart which places are clear or count as a
 * hit. Time is not part of a pose, so bars that move during the route are not modelled. The pixel
 * maps are a snapshot, but probe offsets and target places are read from the game state the chart
 * refers to, which must outlive it.
 */
#include "frontend/autopilot/cave_planner.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>

#include "finale/finale.h"
#include "frontend/autopilot/page_pixels.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

int r(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// In the cavern shipX and shipY hold the diver's place; a height of 100.5 becomes y2 = 201.
DiverPose diverPoseOf(const GameState& s) {
    return {r(s.shipX), static_cast<int>(std::lround(s.shipY * 2))};
}

DiverKey diverKeyOf(const std::string& key) {
    // Starts at 1 because entry 0 is the empty key, which is also the fallback.
    for (std::size_t k = 1; k < kDiverKeys.size(); ++k)
        if (key == kDiverKeys[k]) return static_cast<DiverKey>(k);
    return kDiverNoKey;
}

CaveChart::CaveChart(const Game& g, const Page& page, BarMode bars)
    : s_(g.s),
      diverWidth_(g.spr.sprDiver.width),
      diverHeight_(g.spr.sprDiver.height),
      topRow_(diverTopRow()) {
    const GameState& s = g.s;
    blocked_.assign(kW * kH, 0);
    targets_.assign(kW * kH, 0);
    std::vector<std::uint8_t> pixels = pagePixels(page);
    // A second XOR removes the diver's own image, which its probes would otherwise meet as an
    // obstacle.
    xorSprite(pixels, r(s.shipX), r(s.shipY), g.spr.sprDiver);
    for (int i = 1; i <= 6; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (s.caveTargetCleared[u] == 1) continue;
        const int tx = r(s.caveTargetX[u]), ty = r(s.caveTargetY[u]);
        // Only a target shown now is XORed away; doing it to a hidden one would draw it in as an
        // obstacle.
        if (pagePixel(page, tx + kTargetShownDX, ty + kTargetShownDY) == kTargetShownColour)
            xorSprite(pixels, tx, ty, g.spr.sprTarget);
        const Sprite& t = g.spr.sprTarget;
        // Ownership is recorded whether the target is shown or hidden, so open() keeps clear of it
        // through the whole blink.
        for (int j = 0; j < t.height; ++j)
            for (int k = 0; k < t.width; ++k)
                if (t.at(k, j) != 0 && tx + k < kW && ty + j < kH)
                    targets_[pixelIndex(tx + k, ty + j)] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) blocked_[i] = pixels[i] != 0;
    if (bars != BarMode::AsDrawn) {
        const std::uint8_t fill = bars == BarMode::Whole ? 1 : 0;
        for (std::size_t i = 1; i <= 6; ++i) {
            const int bx = r(s.caveBarX[i]), by = r(s.caveBarY[i]);
            // Both ends are included: a bar covers 11 by 26 pixels and a slab 59 by 6.
            for (int y = by; y <= by + kCaveBarHeight; ++y)
                for (int x = bx; x <= bx + kCaveBarWidth; ++x) blocked_[pixelIndex(x, y)] = fill;
            const int sx = r(s.caveSlabX[i]), sy = r(s.caveSlabY[i]);
            for (int y = sy; y <= sy + kCaveSlabHeight; ++y)
                for (int x = sx; x <= sx + kCaveSlabWidth; ++x) blocked_[pixelIndex(x, y)] = fill;
        }
    }
}

bool CaveChart::probeBlocked(int px, int py) const {
    if (px < 0 || px >= kW || py < 0 || py >= kH) return true;
    return blocked_[pixelIndex(px, py)] != 0;
}

// The diver's image must stay wholly on the screen, and its tone above the lowest.
bool CaveChart::onScreen(int x, int y) const {
    return x >= 0 && x + diverWidth_ <= kW && y >= topRow_ && y + diverHeight_ <= kH;
}

// All five probes must miss both scenery and targets. probeBlocked goes first, as it turns away
// places off the screen before targets_ is indexed.
bool CaveChart::open(int x, int y) const {
    if (!onScreen(x, y)) return false;
    for (std::size_t i = 1; i <= 5; ++i) {
        const int px = x + r(s_.diverProbeDX[i]), py = y + r(s_.diverProbeDY[i]);
        if (probeBlocked(px, py)) return false;
        if (px < kW && py < kH && targets_[pixelIndex(px, py)] != 0) return false;
    }
    return true;
}

// Takes the height unrounded, since the zone's bounds are excluded and half a pixel can decide.
bool CaveChart::inZone(int target, int x, double y) const {
    const auto u = static_cast<std::size_t>(target);
    return inCaveTargetZone(s_.caveTargetX[u], s_.caveTargetY[u], static_cast<float>(x),
                            static_cast<float>(y));
}

bool CaveChart::meetsTarget(int target, int x, int y) const {
    for (std::size_t i = 1; i <= 5; ++i) {
        const int px = x + r(s_.diverProbeDX[i]), py = y + r(s_.diverProbeDY[i]);
        // Off the screen there is no target to meet, whereas probeBlocked counts such a place as
        // blocked.
        if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
        if (targets_[pixelIndex(px, py)] == target) return true;
    }
    return false;
}

std::optional<std::vector<std::string>> planCave(const CaveChart& chart, const DiverPose& from,
                                                 int target, bool afterHit) {
    // The diver's image at y is drawn at the rounded height, halves away from zero.
    auto yOf = [](const DiverPose& p) { return (p.y2 + 1) / 2; };
    // Target 0 has no goal pose; that search ends when stepDiver reports the visit over.
    auto goal = [&](const DiverPose& p) {
        if (target == 0) return false;
        const int y = yOf(p);
        // A contact in the zone is a hit, whatever the probe meets.
        return chart.inZone(target, p.x, p.y2 / 2.0) &&
               (chart.meetsTarget(target, p.x, y) || !chart.open(p.x, y));
    };
    if (from.x < 0 || from.x >= kW || from.y2 < 0 || from.y2 >= 2 * kH) return std::nullopt;
    // -1 marks a pose not yet reached. The start is its own parent so that it is never entered
    // again.
    std::vector<std::int32_t> parent(kDiverPoses, -1);
    std::vector<std::uint8_t> via(parent.size(), 0);
    const std::size_t start = diverIndex(from);
    parent[start] = static_cast<std::int32_t>(start);
    std::deque<DiverPose> queue{from};
    // Walks back from the end and reverses the keys. The key that ends the visit leads to no pose,
    // so it is passed as last.
    auto unwind = [&](std::size_t at, std::optional<std::uint8_t> last) {
        std::vector<std::string> keys;
        if (last) keys.push_back(kDiverKeys[*last]);
        while (at != start) {
            keys.push_back(kDiverKeys[via[at]]);
            at = static_cast<std::size_t>(parent[at]);
        }
        return std::vector<std::string>(keys.rbegin(), keys.rend());
    };
    // Each step costs one frame, so the first route found is among the shortest. The start itself
    // is not tested for being open.
    while (!queue.empty()) {
        const DiverPose p = queue.front();
        queue.pop_front();
        const std::size_t at = diverIndex(p);
        for (std::uint8_t k = 0; k < kDiverKeys.size(); ++k) {
            const auto next = stepDiver(p, static_cast<DiverKey>(k), afterHit);
            // Happens only after a hit: from y2 = 346, no key sinks to 347, past the floor at 173
            // * 2 = 346.
            if (!next) {
                if (target == 0) return unwind(at, k);
                continue;
            }
            if (next->x < 0 || next->x >= kW || next->y2 < 0 || next->y2 >= 2 * kH) continue;
            const std::size_t to = diverIndex(*next);
            if (parent[to] != -1) continue;
            parent[to] = static_cast<std::int32_t>(at);
            via[to] = k;
            // Must come before the open() test, which would discard the very contact that makes a
            // hit.
            if (goal(*next)) return unwind(to, std::nullopt);
            if (!chart.open(next->x, yOf(*next))) continue;
            queue.push_back(*next);
        }
    }
    return std::nullopt;
}

}  // namespace seaward
