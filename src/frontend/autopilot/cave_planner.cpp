#include "frontend/autopilot/cave_planner.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>

#include "frontend/autopilot/page_pixels.h"
#include "frontend/autopilot/rehearsal.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
const std::array<std::string, 5> kKeys{"", "4", "6", "2", "8"};
constexpr int kFloor2 = 346;  // 173 in half pixels

int r(float v) {
    return static_cast<int>(std::lround(v));
}

// The diver's image must stay wholly on the screen.
bool onScreen(int x, int y) {
    return x >= 0 && x + 20 <= kW && y >= 8 && y + 16 <= kH;
}

}  // namespace

DiverPose diverPoseOf(const GameState& s) {
    return {r(s.shipX), static_cast<int>(std::lround(s.shipY * 2))};
}

std::optional<DiverPose> stepDiver(const DiverPose& from, const std::string& key, bool afterHit) {
    DiverPose p = from;
    if (key == "4") {
        p.x -= 2;
    } else if (key == "6") {
        p.x += 2;
    } else if (key == "2") {
        p.y2 += 2;
    } else if (key == "8") {
        p.y2 -= 4;
    }
    p.y2 += 1;
    if (p.y2 > kFloor2) {
        if (afterHit) return std::nullopt;
        p.y2 = from.y2;
    }
    return p;
}

CaveChart::CaveChart(const Game& g, const Page& page, BarMode bars) : s_(g.s) {
    const GameState& s = g.s;
    blocked_.assign(kW * kH, 0);
    targets_.assign(kW * kH, 0);
    std::vector<std::uint8_t> pixels = pagePixels(page);
    xorSprite(pixels, r(s.shipX), r(s.shipY), g.spr.sprDiver);
    for (int i = 1; i <= 6; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (s.caveTargetCleared[u] == 1) continue;
        const int tx = r(s.caveTargetX[u]), ty = r(s.caveTargetY[u]);
        if (pagePixel(page, tx + 20, ty + 2) == 3) xorSprite(pixels, tx, ty, g.spr.sprTarget);
        const Sprite& t = g.spr.sprTarget;
        for (int j = 0; j < t.height; ++j)
            for (int k = 0; k < t.width; ++k)
                if (t.at(k, j) != 0 && tx + k < kW && ty + j < kH)
                    targets_[static_cast<std::size_t>((ty + j) * kW + tx + k)] =
                        static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) blocked_[i] = pixels[i] != 0;
    if (bars != BarMode::AsDrawn) {
        const std::uint8_t fill = bars == BarMode::Whole ? 1 : 0;
        for (std::size_t i = 1; i <= 6; ++i) {
            const int bx = r(s.caveBarX[i]), by = r(s.caveBarY[i]);
            for (int y = by; y <= by + 25; ++y)
                for (int x = bx; x <= bx + 10; ++x)
                    blocked_[static_cast<std::size_t>(y * kW + x)] = fill;
            const int sx = r(s.caveSlabX[i]), sy = r(s.caveSlabY[i]);
            for (int y = sy; y <= sy + 5; ++y)
                for (int x = sx; x <= sx + 58; ++x)
                    blocked_[static_cast<std::size_t>(y * kW + x)] = fill;
        }
    }
}

bool CaveChart::probeBlocked(int px, int py) const {
    if (px < 0 || px >= kW || py < 0 || py >= kH) return true;
    return blocked_[static_cast<std::size_t>(py * kW + px)] != 0;
}

bool CaveChart::open(int x, int y) const {
    if (!onScreen(x, y)) return false;
    for (std::size_t i = 1; i <= 5; ++i) {
        const int px = x + r(s_.diverProbeDX[i]), py = y + r(s_.diverProbeDY[i]);
        if (probeBlocked(px, py)) return false;
        if (px < kW && py < kH && targets_[static_cast<std::size_t>(py * kW + px)] != 0)
            return false;
    }
    return true;
}

bool CaveChart::inZone(int target, int x, double y) const {
    const auto u = static_cast<std::size_t>(target);
    return s_.caveTargetX[u] < x && x < s_.caveTargetX[u] + 50 && s_.caveTargetY[u] - 25 < y &&
           y < s_.caveTargetY[u];
}

bool CaveChart::meetsTarget(int target, int x, int y) const {
    for (std::size_t i = 1; i <= 5; ++i) {
        const int px = x + r(s_.diverProbeDX[i]), py = y + r(s_.diverProbeDY[i]);
        if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
        if (targets_[static_cast<std::size_t>(py * kW + px)] == target) return true;
    }
    return false;
}

std::optional<std::vector<std::string>> planCave(const CaveChart& chart, const DiverPose& from,
                                                 int target, bool afterHit) {
    auto index = [](const DiverPose& p) {
        return static_cast<std::size_t>(p.y2) * kW + static_cast<std::size_t>(p.x);
    };
    // The diver's image at y is drawn at the rounded height, halves away from zero.
    auto yOf = [](const DiverPose& p) { return (p.y2 + 1) / 2; };
    auto goal = [&](const DiverPose& p) {
        if (target == 0) return false;
        const int y = yOf(p);
        // A contact in the zone is a hit, whatever the probe meets.
        return chart.inZone(target, p.x, p.y2 / 2.0) &&
               (chart.meetsTarget(target, p.x, y) || !chart.open(p.x, y));
    };
    if (from.x < 0 || from.x >= kW || from.y2 < 0 || from.y2 >= 2 * kH) return std::nullopt;
    std::vector<std::int32_t> parent(static_cast<std::size_t>(kW) * 2 * kH, -1);
    std::vector<std::uint8_t> via(parent.size(), 0);
    const std::size_t start = index(from);
    parent[start] = static_cast<std::int32_t>(start);
    std::deque<DiverPose> queue{from};
    auto unwind = [&](std::size_t at, std::optional<std::uint8_t> last) {
        std::vector<std::string> keys;
        if (last) keys.push_back(kKeys[*last]);
        while (at != start) {
            keys.push_back(kKeys[via[at]]);
            at = static_cast<std::size_t>(parent[at]);
        }
        return std::vector<std::string>(keys.rbegin(), keys.rend());
    };
    while (!queue.empty()) {
        const DiverPose p = queue.front();
        queue.pop_front();
        const std::size_t at = index(p);
        for (std::uint8_t k = 0; k < kKeys.size(); ++k) {
            const auto next = stepDiver(p, kKeys[k], afterHit);
            if (!next) {
                if (target == 0) return unwind(at, k);
                continue;
            }
            if (next->x < 0 || next->x >= kW || next->y2 < 0 || next->y2 >= 2 * kH) continue;
            const std::size_t to = index(*next);
            if (parent[to] != -1) continue;
            parent[to] = static_cast<std::int32_t>(at);
            via[to] = k;
            if (goal(*next)) return unwind(to, std::nullopt);
            if (!chart.open(next->x, yOf(*next))) continue;
            queue.push_back(*next);
        }
    }
    return std::nullopt;
}

}  // namespace seaward

namespace seaward {
namespace {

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

    Lines advance() {
        Lines drawn;
        if (++tick < 3) return drawn;
        tick = 0;
        barOffset += barStep;
        if (barOffset > 12 || barOffset < 0) {
            barColour = barStep == 1 ? 0 : 2;
            barStep = -barStep;
        } else {
            rows[static_cast<std::size_t>(barOffset)] = barColour == 2;
            rows[static_cast<std::size_t>(25 - barOffset)] = barColour == 2;
            drawn.row = barOffset;
        }
        slabOffset += slabStep;
        if (slabOffset > 29 || slabOffset < 0) {
            slabColour = slabStep == 1 ? 0 : 2;
            slabStep = -slabStep;
        } else {
            cols[static_cast<std::size_t>(slabOffset)] = slabColour == 2;
            cols[static_cast<std::size_t>(58 - slabOffset)] = slabColour == 2;
            drawn.col = slabOffset;
        }
        return drawn;
    }
};

}  // namespace

std::optional<std::vector<std::string>> planCaveInTime(const Game& g, const Page& page,
                                                       const DiverPose& from, int target,
                                                       bool afterHit, int maxFrames) {
    const GameState& s = g.s;
    const CaveChart chart(g, page, BarMode::Open);
    BarClock clock{s.caveTick,       s.caveBarOffset, s.caveBarStep,   s.caveBarColour,
                   s.caveSlabOffset, s.caveSlabStep,  s.caveSlabColour};
    const int bx = r(s.caveBarX[1]), by = r(s.caveBarY[1]);
    const int sx = r(s.caveSlabX[1]), sy = r(s.caveSlabY[1]);
    for (int i = 0; i < 26; ++i)
        clock.rows[static_cast<std::size_t>(i)] = pagePixel(page, bx + 5, by + i) == 2;
    for (int i = 0; i < 59; ++i)
        clock.cols[static_cast<std::size_t>(i)] = pagePixel(page, sx + i, sy + 2) == 2;
    // Whether the targets still offered are drawn now, after this frame's blink.
    bool shown = false;
    for (std::size_t i = 1; i <= 6; ++i)
        if (s.caveTargetCleared[i] != 1)
            shown =
                shown || pagePixel(page, r(s.caveTargetX[i]) + 20, r(s.caveTargetY[i]) + 2) == 3;

    // For each pixel: 1 + its row in an upright bar, -1 - its column in a lying bar, or 0.
    std::vector<std::int8_t> barCell(static_cast<std::size_t>(kW) * kH, 0);
    for (std::size_t i = 1; i <= 6; ++i) {
        const int x0 = r(s.caveBarX[i]), y0 = r(s.caveBarY[i]);
        for (int y = y0; y <= y0 + 25; ++y)
            for (int x = x0; x <= x0 + 10; ++x)
                barCell[static_cast<std::size_t>(y * kW + x)] =
                    static_cast<std::int8_t>(1 + y - y0);
        const int x1 = r(s.caveSlabX[i]), y1 = r(s.caveSlabY[i]);
        for (int y = y1; y <= y1 + 5; ++y)
            for (int x = x1; x <= x1 + 58; ++x)
                barCell[static_cast<std::size_t>(y * kW + x)] =
                    static_cast<std::int8_t>(-1 - (x - x1));
    }
    auto barAt = [&](int px, int py) {
        const int c = barCell[static_cast<std::size_t>(py * kW + px)];
        if (c > 0) return clock.rows[static_cast<std::size_t>(c - 1)];
        if (c < 0) return clock.cols[static_cast<std::size_t>(-1 - c)];
        return false;
    };
    // Which probes meet something: 0 none; bit 1 the wanted target; bit 2 anything else.
    auto meets = [&](int x, int y2, bool targetsShown) {
        const int y = (y2 + 1) / 2;
        int met = 0;
        if (x < 0 || x + 20 > kW || y < 8 || y + 16 > kH) return 2;
        for (std::size_t i = 1; i <= 5; ++i) {
            const int px = x + r(s.diverProbeDX[i]), py = y + r(s.diverProbeDY[i]);
            if (px < 0 || px >= kW || py < 0 || py >= kH) return 2;
            if (barAt(px, py)) met |= 2;
            const int owner = chart.targetAt(px, py);
            if (owner != 0) {
                if (targetsShown) met |= owner == target ? 1 : 2;
            } else if (chart.staticBlocked(px, py)) {
                met |= 2;
            }
        }
        return met;
    };

    struct Node {
        DiverPose pose;
        std::int32_t parent;
        std::uint8_t key;
    };
    std::vector<std::vector<Node>> layers(1, std::vector<Node>{{from, -1, 0}});
    std::vector<std::uint32_t> seenAt(static_cast<std::size_t>(kW) * 2 * kH, 0);
    auto unwind = [&](std::size_t layer, std::int32_t index, std::optional<std::uint8_t> last) {
        return unwindKeys(layers, kKeys, layer, index, last);
    };
    // The bars' lines are drawn over whatever lies there: a diver crossed by one leaves
    // pieces of its image behind when it moves on, so it keeps clear of the lines being drawn.
    auto crossedBy = [&](const BarClock::Lines& lines, int x, int y2) {
        const int y = (y2 + 1) / 2;
        for (std::size_t i = 1; i <= 6; ++i) {
            if (lines.row >= 0) {
                const int x0 = r(s.caveBarX[i]), y0 = r(s.caveBarY[i]);
                for (const int row : {y0 + lines.row, y0 + 25 - lines.row})
                    if (row >= y && row <= y + 15 && x <= x0 + 10 && x + 19 >= x0) return true;
            }
            if (lines.col >= 0) {
                const int x1 = r(s.caveSlabX[i]), y1 = r(s.caveSlabY[i]);
                for (const int col : {x1 + lines.col, x1 + 58 - lines.col})
                    if (col >= x && col <= x + 19 && y <= y1 + 5 && y + 15 >= y1) return true;
            }
        }
        return false;
    };
    for (int t = 1; t <= maxFrames; ++t) {
        // Frame t's probes see the bars as the frame before left them.
        const bool targetsShown = ((t - 1) % 2 == 0) ? shown : !shown;
        BarClock ahead = clock;
        const BarClock::Lines lines = ahead.advance();
        std::vector<Node> next;
        const auto& layer = layers.back();
        for (std::size_t n = 0; n < layer.size(); ++n) {
            for (std::uint8_t k = 0; k < kKeys.size(); ++k) {
                const auto to = stepDiver(layer[n].pose, kKeys[k], afterHit);
                if (!to) {
                    if (afterHit) return unwind(layers.size() - 1, static_cast<std::int32_t>(n), k);
                    continue;
                }
                if (to->x < 0 || to->x >= kW || to->y2 < 0 || to->y2 >= 2 * kH) continue;
                const auto cell =
                    static_cast<std::size_t>(to->y2) * kW + static_cast<std::size_t>(to->x);
                if (seenAt[cell] == static_cast<std::uint32_t>(t)) continue;
                seenAt[cell] = static_cast<std::uint32_t>(t);
                const int met = meets(to->x, to->y2, targetsShown);
                // A hit lifts the diver ten pixels: that place must be open too.
                if (!afterHit && met != 0 && chart.inZone(target, to->x, to->y2 / 2.0) &&
                    (meets(to->x, to->y2 - 20, targetsShown) & 2) == 0) {
                    layers.push_back({{*to, static_cast<std::int32_t>(n), k}});
                    return unwind(layers.size() - 1, 0, std::nullopt);
                }
                if (met != 0 || crossedBy(lines, to->x, to->y2)) continue;
                next.push_back({*to, static_cast<std::int32_t>(n), k});
            }
        }
        if (next.empty()) return std::nullopt;
        layers.push_back(std::move(next));
        clock.advance();
    }
    return std::nullopt;
}

}  // namespace seaward
