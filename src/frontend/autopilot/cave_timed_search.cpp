#include "frontend/autopilot/cave_timed_search.h"

#include <algorithm>
#include <cmath>

#include "finale/finale.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
constexpr int kFloor2 = static_cast<int>(kCaveFloor * 2);

int r(float v) {
    return static_cast<int>(std::lround(v));
}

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

// Each key's move in a frame, the sinking included: across, and down in half pixels.
struct Move {
    int dx, dy2;
};
constexpr std::array<Move, 5> kMoves = [] {
    std::array<Move, 5> moves{};
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const auto to = stepDiver(DiverPose{100, 100}, static_cast<DiverKey>(k), false);
        moves[k] = {to->x - 100, to->y2 - 100};
    }
    return moves;
}();

using Row = std::array<std::uint64_t, kDrawnRowWords>;

void setBit(Row& row, int x) {
    row[static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
}
bool bitAt(const Row& row, int x) {
    return (row[static_cast<std::size_t>(x / 64)] >> (x % 64)) & 1;
}
bool any(const Row& row) {
    std::uint64_t all = 0;
    for (auto w : row) all |= w;
    return all != 0;
}
// The row's places moved dx across (|dx| < 64), ORed into out; places off the screen drop.
void orShifted(const Row& row, int dx, Row& out) {
    if (dx == 0) {
        for (int w = 0; w < kDrawnRowWords; ++w) out[w] |= row[w];
    } else if (dx > 0) {
        for (int w = kDrawnRowWords - 1; w >= 0; --w)
            out[w] |= (row[w] << dx) | (w > 0 ? row[w - 1] >> (64 - dx) : 0);
    } else {
        const int s = -dx;
        for (int w = 0; w < kDrawnRowWords; ++w)
            out[w] |= (row[w] >> s) | (w + 1 < kDrawnRowWords ? row[w + 1] << (64 - s) : 0);
    }
}
// The first place set in the rows from one height to before another.
template <typename Rows>
std::optional<DiverPose> firstSet(const Rows& rows, int from, int to) {
    for (int y2 = from; y2 < to; ++y2)
        for (int w = 0; w < kDrawnRowWords; ++w)
            if (const auto word = rows(y2)[static_cast<std::size_t>(w)])
                return DiverPose{64 * w + __builtin_ctzll(word), y2};
    return std::nullopt;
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

std::optional<std::vector<std::string>> CaveTimedSearch::plan(const Game& g, const Page& page,
                                                              const DiverPose& from, int target,
                                                              bool afterHit, int maxFrames) {
    if (from.x < 0 || from.x >= kW || from.y2 < 0 || from.y2 > kFloor2) return std::nullopt;
    target_ = target;
    afterHit_ = afterHit;
    readScreen(g, page);
    const std::size_t frames = static_cast<std::size_t>(maxFrames) + 1;
    if (layers_.size() < frames * kDiverRows) layers_.resize(frames * kDiverRows);
    spans_.assign(frames, {0, -1});
    layerRow(0, from.y2) = Row{};
    setBit(layerRow(0, from.y2), from.x);
    // The rows the places reached lie between.
    int low = from.y2, high = from.y2;
    spans_[0] = {low, high};
    for (int t = 1; t <= maxFrames; ++t) {
        if (afterHit_) {
            // A key that takes the diver below the floor ends the visit.
            for (std::uint8_t k = 0; k < kMoves.size(); ++k) {
                const int lowest = kFloor2 - kMoves[k].dy2 + 1;
                const auto at = firstSet([&](int y2) { return layerRow(t - 1, y2); },
                                         std::max(low, lowest), high + 1);
                if (at) return keysTo(t - 1, *at, k);
            }
        }
        markFrame(t);
        const int nextLow = std::max(0, low + kMoves[kDiverUpKey].dy2);
        const int nextHigh = std::min(kFloor2, high + kMoves[kDiverDownKey].dy2);
        for (int y2 = nextLow; y2 <= nextHigh; ++y2) layerRow(t, y2) = Row{};
        spans_[static_cast<std::size_t>(t)] = {nextLow, nextHigh};
        for (int y2 = low; y2 <= high; ++y2) {
            const Row& row = layerRow(t - 1, y2);
            if (!any(row)) continue;
            for (const Move& m : kMoves) {
                int to = y2 + m.dy2;
                if (to > kFloor2) {
                    if (afterHit_) continue;
                    to = y2;
                }
                if (to < 0) continue;
                orShifted(row, m.dx, layerRow(t, to));
            }
        }
        bool left = false;
        int newLow = kDiverRows, newHigh = -1;
        for (int y2 = nextLow; y2 <= nextHigh; ++y2) {
            Row& row = layerRow(t, y2);
            const std::size_t y = static_cast<std::size_t>((y2 + 1) / 2);
            if (!afterHit_ && y2 >= zoneLow_ && y2 <= zoneHigh_) {
                Row hit{};
                for (int w = 0; w < kDrawnRowWords; ++w) hit[w] = row[w] & hits_[y][w] & zoneX_[w];
                if (any(hit)) {
                    const auto at = firstSet([&](int) { return hit; }, y2, y2 + 1);
                    return keysTo(t, *at, std::nullopt);
                }
            }
            for (int w = 0; w < kDrawnRowWords; ++w) row[w] &= ~avoid_[y][w];
            if (any(row)) {
                left = true;
                newLow = std::min(newLow, y2);
                newHigh = std::max(newHigh, y2);
            }
        }
        if (!left) return std::nullopt;
        low = newLow;
        high = newHigh;
        clock_.advance();
    }
    return std::nullopt;
}

// The keys from the start to a place of frame's layer (or, for a hit, reached from the layer
// before), then last when given: each frame back, the first key and place that led there.
std::vector<std::string> CaveTimedSearch::keysTo(int frame, DiverPose to,
                                                 std::optional<std::uint8_t> last) {
    std::vector<std::string> keys;
    if (last) keys.push_back(kDiverKeys[*last]);
    for (int t = frame; t > 0; --t) {
        bool found = false;
        for (std::uint8_t k = 0; k < kMoves.size() && !found; ++k) {
            const int x = to.x - kMoves[k].dx;
            if (x < 0 || x >= kW) continue;
            // The diver came down from there, or was held at the floor.
            const auto [low, high] = spans_[static_cast<std::size_t>(t - 1)];
            for (const int y2 : {to.y2 - kMoves[k].dy2, to.y2}) {
                if (y2 < low || y2 > high) continue;
                const int moved = y2 + kMoves[k].dy2;
                const bool held = moved > kFloor2;
                if ((held ? y2 : moved) != to.y2 || (held && afterHit_)) continue;
                if (!bitAt(layerRow(t - 1, y2), x)) continue;
                keys.push_back(kDiverKeys[k]);
                to = {x, y2};
                found = true;
                break;
            }
        }
    }
    std::reverse(keys.begin(), keys.end());
    return keys;
}

void CaveTimedSearch::readScreen(const Game& g, const Page& page) {
    const GameState& s = g.s;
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
    for (std::size_t i = 1; i <= 5; ++i) {
        probeIn_[i] = Row{};
        for (int x = 0; x < kW; ++x)
            if (x + probeDX_[i] >= 0 && x + probeDX_[i] < kW) setBit(probeIn_[i], x);
    }
    diverWidth_ = g.spr.sprDiver.width;
    diverHeight_ = g.spr.sprDiver.height;
    topRow_ = diverTopRow();

    // The scenery with the bars open; the targets apart, by whose they are.
    const CaveChart chart(g, page, BarMode::Open);
    scenery_.assign(kH, Row{});
    mine_.assign(kH, Row{});
    others_.assign(kH, Row{});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int owner = chart.targetAt(x, y);
            if (owner == 0 && chart.staticBlocked(x, y)) setBit(scenery_[y], x);
            if (owner != 0) setBit(owner == target_ ? mine_[y] : others_[y], x);
        }
    std::vector<std::int8_t> cells(kPagePixels, 0);
    for (std::size_t i = 1; i <= 6; ++i) {
        for (int y = barY_[i]; y <= barY_[i] + kCaveBarHeight; ++y)
            for (int x = barX_[i]; x <= barX_[i] + kCaveBarWidth; ++x)
                cells[pixelIndex(x, y)] = static_cast<std::int8_t>(1 + y - barY_[i]);
        for (int y = slabY_[i]; y <= slabY_[i] + kCaveSlabHeight; ++y)
            for (int x = slabX_[i]; x <= slabX_[i] + kCaveSlabWidth; ++x)
                cells[pixelIndex(x, y)] = static_cast<std::int8_t>(-1 - (x - slabX_[i]));
    }
    barCells_.clear();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != 0) barCells_.emplace_back(i, cells[i]);
    barsMarked_ = false;
    probeRows(scenery_, true, metScenery_);
    probeRows(others_, false, metOthers_);
    probeRows(mine_, false, metMine_);
    // The image must lie wholly on the screen, its tone above the lowest.
    Row onScreen{};
    for (int x = 0; x + diverWidth_ <= kW; ++x) setBit(onScreen, x);
    for (int y = 0; y <= kH; ++y)
        for (int w = 0; w < kDrawnRowWords; ++w)
            metScenery_[y][w] |=
                y >= topRow_ && y + diverHeight_ <= kH ? ~onScreen[w] : ~std::uint64_t{0};

    // The zone before the target, where a contact is a hit: the diver's place in it.
    zoneLow_ = 0;
    zoneHigh_ = -1;
    zoneX_ = Row{};
    if (target_ >= 1 && target_ <= 6) {
        const auto u = static_cast<std::size_t>(target_);
        const float tx = s.caveTargetX[u], ty = s.caveTargetY[u];
        for (int y2 = 0; y2 < kDiverRows; ++y2) {
            if (!inCaveTargetZone(tx, ty, tx + 1, static_cast<float>(y2 / 2.0))) continue;
            if (zoneHigh_ < 0) zoneLow_ = y2;
            zoneHigh_ = y2;
        }
        for (int x = 0; x < kW; ++x)
            if (inCaveTargetZone(tx, ty, static_cast<float>(x), ty - 1)) setBit(zoneX_, x);
    }
}

void CaveTimedSearch::probeRows(const std::vector<Row>& things, bool outsideMeets,
                                std::vector<Row>& met) const {
    met.assign(kH + 1, Row{});
    for (int y = 0; y <= kH; ++y) {
        Row& row = met[static_cast<std::size_t>(y)];
        for (std::size_t i = 1; i <= 5; ++i) {
            const int py = y + probeDY_[i];
            if (py < 0 || py >= kH) {
                if (outsideMeets) row.fill(~std::uint64_t{0});
                if (outsideMeets) break;
                continue;
            }
            const Row& probed = things[static_cast<std::size_t>(py)];
            if (outsideMeets) {
                probeMeets(probed.data(), probeDX_[i], row.data());
            } else {
                // Off the screen a probe meets no target: only the places it reaches count.
                Row moved{};
                probeMeets(probed.data(), probeDX_[i], moved.data());
                for (int w = 0; w < kDrawnRowWords; ++w) row[w] |= moved[w] & probeIn_[i][w];
            }
        }
    }
}

void CaveTimedSearch::markFrame(int t) {
    // Frame t's probes see the bars as the frame before left them, and the targets blink.
    const bool targetsShown = (t - 1) % 2 == 0 ? targetsShownNow_ : !targetsShownNow_;
    BarClock ahead = clock_;
    const BarClock::Lines lines = ahead.advance();
    // The bars stand still for three frames at a time.
    if (!barsMarked_ || clock_.rows != barsRows_ || clock_.cols != barsCols_) {
        barsMarked_ = true;
        barsRows_ = clock_.rows;
        barsCols_ = clock_.cols;
        things_.assign(kH, Row{});
        for (const auto& [i, c] : barCells_) {
            const bool closed = c > 0 ? clock_.rows[static_cast<std::size_t>(c - 1)]
                                      : clock_.cols[static_cast<std::size_t>(-1 - c)];
            if (closed) setBit(things_[i / kW], static_cast<int>(i % kW));
        }
        probeRows(things_, false, metBars_);
    }
    // What the probes meet is what they meet of each thing apart, the screen's edges with the
    // scenery.
    metThings_.resize(kH + 1);
    avoid_.resize(kH + 1);
    for (std::size_t y = 0; y <= kH; ++y)
        for (int w = 0; w < kDrawnRowWords; ++w) {
            const std::uint64_t things =
                metScenery_[y][w] | metBars_[y][w] | (targetsShown ? metOthers_[y][w] : 0);
            metThings_[y][w] = things;
            avoid_[y][w] = things | (targetsShown ? metMine_[y][w] : 0);
        }
    // A hit lifts the diver: that place must be clear of things too.
    const int lift2 = static_cast<int>(2 * kDiverLiftOnHit);
    hits_.assign(kH + 1, Row{});
    for (int y = 0; y <= kH; ++y) {
        // The diver's image rows of heights 2y - 1 and 2y, lifted, lie lift2 / 2 rows up.
        const int lifted = y - lift2 / 2;
        if (lifted < 0 || lift2 % 2 != 0) continue;
        for (int w = 0; w < kDrawnRowWords; ++w)
            hits_[y][w] = avoid_[y][w] & ~metThings_[static_cast<std::size_t>(lifted)][w];
    }
    // The bars' lines are drawn over whatever lies there: a diver crossed by one leaves pieces
    // of its image behind when it moves on, so it keeps clear of the lines being drawn.
    auto avoidBox = [&](int x0, int x1, int y0, int y1) {
        for (int y = std::max(0, y0); y <= std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kW - 1, x1); ++x)
                setBit(avoid_[static_cast<std::size_t>(y)], x);
    };
    for (std::size_t i = 1; i <= 6; ++i) {
        if (lines.row >= 0)
            for (const int row : {barY_[i] + lines.row, barY_[i] + kCaveBarHeight - lines.row})
                avoidBox(barX_[i] - diverWidth_ + 1, barX_[i] + kCaveBarWidth,
                         row - diverHeight_ + 1, row);
        if (lines.col >= 0)
            for (const int col : {slabX_[i] + lines.col, slabX_[i] + kCaveSlabWidth - lines.col})
                avoidBox(col - diverWidth_ + 1, col, slabY_[i] - diverHeight_ + 1,
                         slabY_[i] + kCaveSlabHeight);
    }
}

}  // namespace seaward
