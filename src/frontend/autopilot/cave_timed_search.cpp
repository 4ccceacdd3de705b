#include "frontend/autopilot/cave_timed_search.h"

#include <cmath>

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

namespace {

// One kind of bar: its offset runs out to the middle and back, each step drawing the two
// lines at that offset from either end; -1 at the turns, which draw none.
template <std::size_t N>
int stepBar(int& offset, int& step, int& colour, std::array<bool, N>& lines) {
    constexpr int kMiddle = static_cast<int>(N - 1) / 2;
    offset += step;
    if (offset > kMiddle || offset < 0) {
        colour = step == 1 ? 0 : 2;
        step = -step;
        return -1;
    }
    lines[static_cast<std::size_t>(offset)] = colour == 2;
    lines[N - 1 - static_cast<std::size_t>(offset)] = colour == 2;
    return offset;
}

}  // namespace

CaveTimedSearch::BarClock::Lines CaveTimedSearch::BarClock::advance() {
    Lines drawn;
    if (++tick < 3) return drawn;
    tick = 0;
    drawn.row = stepBar(barOffset, barStep, barColour, rows);
    drawn.col = stepBar(slabOffset, slabStep, slabColour, cols);
    return drawn;
}

CaveTimedSearch::CaveTimedSearch() : seen_(kDiverPoses) {}

std::optional<std::vector<std::string>> CaveTimedSearch::plan(const Game& g, const Page& page,
                                                              const DiverPose& from, int target,
                                                              bool afterHit, int maxFrames) {
    g_ = &g;
    target_ = target;
    afterHit_ = afterHit;
    chart_.emplace(g, page, BarMode::Open);
    readScreen(page);
    layers_.start({from, -1, 0});
    for (int t = 1; t <= maxFrames; ++t) {
        std::vector<Node>& next = layers_.open();
        if (auto keys = expand(t, next)) return keys;
        if (next.empty()) return std::nullopt;
        layers_.close();
        clock_.advance();
    }
    return std::nullopt;
}

void CaveTimedSearch::readScreen(const Page& page) {
    const GameState& s = g_->s;
    clock_ = {s.caveTick,       s.caveBarOffset, s.caveBarStep,   s.caveBarColour,
              s.caveSlabOffset, s.caveSlabStep,  s.caveSlabColour};
    const int bx = r(s.caveBarX[1]), by = r(s.caveBarY[1]);
    const int sx = r(s.caveSlabX[1]), sy = r(s.caveSlabY[1]);
    for (int i = 0; i < 26; ++i)
        clock_.rows[static_cast<std::size_t>(i)] = pagePixel(page, bx + 5, by + i) == 2;
    for (int i = 0; i < 59; ++i)
        clock_.cols[static_cast<std::size_t>(i)] = pagePixel(page, sx + i, sy + 2) == 2;
    // Whether the targets still offered are drawn now, after this frame's blink.
    targetsShownNow_ = false;
    for (std::size_t i = 1; i <= 6; ++i)
        if (s.caveTargetCleared[i] != 1)
            targetsShownNow_ =
                targetsShownNow_ ||
                pagePixel(page, r(s.caveTargetX[i]) + kTargetShownDX,
                          r(s.caveTargetY[i]) + kTargetShownDY) == kTargetShownColour;

    for (std::size_t i = 1; i <= 5; ++i) {
        probeDX_[i] = r(s.diverProbeDX[i]);
        probeDY_[i] = r(s.diverProbeDY[i]);
    }
    for (std::size_t i = 1; i <= 6; ++i) {
        barX_[i] = r(s.caveBarX[i]);
        barY_[i] = r(s.caveBarY[i]);
        slabX_[i] = r(s.caveSlabX[i]);
        slabY_[i] = r(s.caveSlabY[i]);
    }
    barCell_.assign(kPagePixels, 0);
    for (std::size_t i = 1; i <= 6; ++i) {
        const int x0 = r(s.caveBarX[i]), y0 = r(s.caveBarY[i]);
        for (int y = y0; y <= y0 + kCaveBarHeight; ++y)
            for (int x = x0; x <= x0 + kCaveBarWidth; ++x)
                barCell_[pixelIndex(x, y)] = static_cast<std::int8_t>(1 + y - y0);
        const int x1 = r(s.caveSlabX[i]), y1 = r(s.caveSlabY[i]);
        for (int y = y1; y <= y1 + kCaveSlabHeight; ++y)
            for (int x = x1; x <= x1 + kCaveSlabWidth; ++x)
                barCell_[pixelIndex(x, y)] = static_cast<std::int8_t>(-1 - (x - x1));
    }
}

bool CaveTimedSearch::barAt(int px, int py) const {
    const int c = barCell_[pixelIndex(px, py)];
    if (c > 0) return clock_.rows[static_cast<std::size_t>(c - 1)];
    if (c < 0) return clock_.cols[static_cast<std::size_t>(-1 - c)];
    return false;
}

int CaveTimedSearch::meets(int x, int y2, bool targetsShown) const {
    const int y = (y2 + 1) / 2;
    if (!chart_->onScreen(x, y)) return 2;
    int met = 0;
    for (std::size_t i = 1; i <= 5; ++i) {
        const int px = x + probeDX_[i], py = y + probeDY_[i];
        if (px < 0 || px >= kW || py < 0 || py >= kH) return 2;
        if (barAt(px, py)) met |= 2;
        const int owner = chart_->targetAt(px, py);
        if (owner != 0) {
            if (targetsShown) met |= owner == target_ ? 1 : 2;
        } else if (chart_->staticBlocked(px, py)) {
            met |= 2;
        }
    }
    return met;
}

// The bars' lines are drawn over whatever lies there: a diver crossed by one leaves pieces of
// its image behind when it moves on, so it keeps clear of the lines being drawn.
bool CaveTimedSearch::crossedBy(const BarClock::Lines& lines, int x, int y2) const {
    if (lines.row < 0 && lines.col < 0) return false;
    const int y = (y2 + 1) / 2;
    const int diverWidth = g_->spr.sprDiver.width, diverHeight = g_->spr.sprDiver.height;
    for (std::size_t i = 1; i <= 6; ++i) {
        if (lines.row >= 0) {
            const int x0 = barX_[i], y0 = barY_[i];
            for (const int row : {y0 + lines.row, y0 + kCaveBarHeight - lines.row})
                if (row >= y && row < y + diverHeight && x <= x0 + kCaveBarWidth &&
                    x + diverWidth > x0)
                    return true;
        }
        if (lines.col >= 0) {
            const int x1 = slabX_[i], y1 = slabY_[i];
            for (const int col : {x1 + lines.col, x1 + kCaveSlabWidth - lines.col})
                if (col >= x && col < x + diverWidth && y <= y1 + kCaveSlabHeight &&
                    y + diverHeight > y1)
                    return true;
        }
    }
    return false;
}

std::optional<std::vector<std::string>> CaveTimedSearch::expand(int t, std::vector<Node>& next) {
    // Frame t's probes see the bars as the frame before left them, and the targets blink.
    const bool targetsShown = (t - 1) % 2 == 0 ? targetsShownNow_ : !targetsShownNow_;
    BarClock ahead = clock_;
    const BarClock::Lines lines = ahead.advance();
    const std::vector<Node>& layer = layers_.last();
    seen_.nextFrame();
    for (std::size_t n = 0; n < layer.size(); ++n) {
        const auto parent = static_cast<std::int32_t>(n);
        for (std::uint8_t k = 0; k < kDiverKeys.size(); ++k) {
            const auto to = stepDiver(layer[n].pose, static_cast<DiverKey>(k), afterHit_);
            if (!to) {
                if (afterHit_) return layers_.unwind(kDiverKeys, n, k);
                continue;
            }
            if (to->x < 0 || to->x >= kW || to->y2 < 0 || to->y2 >= 2 * kH) continue;
            if (!seen_.markFirst(diverIndex(*to))) continue;
            const int met = meets(to->x, to->y2, targetsShown);
            // A hit lifts the diver: that place must be open too.
            if (!afterHit_ && met != 0 && chart_->inZone(target_, to->x, to->y2 / 2.0) &&
                (meets(to->x, to->y2 - static_cast<int>(2 * kDiverLiftOnHit), targetsShown) & 2) ==
                    0) {
                next.assign(1, {*to, parent, k});
                layers_.close();
                return layers_.unwind(kDiverKeys, 0, std::nullopt);
            }
            if (met != 0 || crossedBy(lines, to->x, to->y2)) continue;
            next.push_back({*to, parent, k});
        }
    }
    return std::nullopt;
}

}  // namespace seaward
