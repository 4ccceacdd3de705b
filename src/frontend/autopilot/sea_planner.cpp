/*
 * Plans a ship's keys through a section that is taken to stand still. SeaChart turns the drawn
 * page into a map: moving things come out, what remains and the enemy ships become bits per pixel,
 * and from those comes one bit per place telling whether the ship's probes meet nothing.
 * planSeaFromAny searches breadth-first over poses, moving with stepPose and asking the chart, so
 * its route takes the fewest passes; planSea is the same with one start. exitHeights floods the
 * poses within reach, and entryHeight runs the search on a copy of the game set in another
 * section. The searches share one tree per thread, so one must end before the next begins.
 */
#include "frontend/autopilot/sea_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "finale/finale.h"
#include "frontend/autopilot/page_pixels.h"
#include "frontend/autopilot/rehearsal.h"
#include "frontend/autopilot/search_layers.h"
#include "hostiles/hostiles.h"
#include "play/play.h"
#include "sections/sections.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

// Marks the sprite's pixels with bit, and widens box to hold them.
void markSprite(std::vector<std::uint8_t>& blocked, int x, int y, const Sprite& s, std::uint8_t bit,
                SeaChart::Box& box) {
    // Pixels off the page are skipped, since their index would land in another row or outside the
    // buffer. The box grows by drawn pixels only, so empty margins of a sprite do not widen it.
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) {
            const int px = x + i, py = y + j;
            if (px < 0 || px >= kW || py < 0 || py >= kH || s.at(i, j) == 0) continue;
            blocked[pixelIndex(px, py)] |= bit;
            box = {std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px),
                   std::max(box.y1, py)};
        }
}

int r(float v) {
    return static_cast<int>(std::lround(v));
}

// Eight bytes, a bit each, set where the byte is not 0: the first byte lowest.
std::uint8_t nonZeroBytes(const std::uint8_t* bytes) {
    std::uint8_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint8_t>((bytes[i] != 0) << i);
    return bits;
}

// Eight bits as eight bytes of 0 or 1, the lowest bit first.
const std::array<std::array<std::uint8_t, 8>, 256> kBytesOfBits = [] {
    // Byte 5, binary 101, becomes 1, 0, 1, 0, 0, 0, 0, 0. openPadded() copies such a group at once
    // instead of testing eight bits.
    std::array<std::array<std::uint8_t, 8>, 256> bytes{};
    for (std::size_t b = 0; b < 256; ++b)
        for (std::size_t i = 0; i < 8; ++i) bytes[b][i] = static_cast<std::uint8_t>((b >> i) & 1);
    return bytes;
}();

// The searches over every pose keep their storage from one search to the next.
struct PoseTree {
    // The three arrays below are not cleared between searches: an entry means something only for a
    // pose that seen has marked in the present search.
    FrameMarks seen{kShipPoses};
    std::vector<std::int32_t> parent = std::vector<std::int32_t>(kShipPoses);
    std::vector<std::uint8_t> viaKey = std::vector<std::uint8_t>(kShipPoses);
    std::vector<std::uint16_t> source = std::vector<std::uint16_t>(kShipPoses);
    std::vector<ShipPose> queue;
};

// Hands out the thread's one tree, emptied by moving the marks on and clearing the queue. A second
// call takes the storage away from whoever still uses the first result.
PoseTree& poseTree() {
    thread_local PoseTree tree;
    tree.seen.nextFrame();
    tree.queue.clear();
    return tree;
}

}  // namespace

ShipPose poseOf(const GameState& s) {
    return {r(s.shipX), r(s.shipY), s.facingLeft == 1, r(s.shipSpeed)};
}

SeaKey seaKeyOf(const std::string& key) {
    for (std::size_t k = 1; k < kSeaKeys.size(); ++k)
        if (key == kSeaKeys[k]) return static_cast<SeaKey>(k);
    return kSeaNoKey;
}

// The order of the steps matters: the pixel bits and the probe offsets must be complete before
// ramPlaces() and findOpenPlaces() work from them. The chart keeps a reference to the game's
// state, so that state must outlive it.
SeaChart::SeaChart(const Game& g, const Page& page)
    : s_(g.s),
      rightmostX_(kW -
                  std::max(kShipLeftImageDX + g.spr.sprShipLeft.width, g.spr.sprShipRight.width)),
      lowestY_(lowestShipY(g)) {
    // Drawing a sprite by exclusive or a second time, at the same place and with the same image,
    // brings back what lay under it. The positions are therefore rounded with r() and the image is
    // picked from the current state.
    const GameState& s = g.s;
    std::vector<std::uint8_t> pixels = pagePixels(page);
    // Take out what moves: it will not be where it is now when the ship gets there.
    if (s.facingLeft == 1)
        xorSprite(pixels, r(s.shipX) + kShipLeftImageDX, r(s.shipY) + kShipLeftImageDY,
                  g.spr.sprShipLeft);
    else
        xorSprite(pixels, r(s.shipX), r(s.shipY), g.spr.sprShipRight);
    if (s.torpedoActive == 1) xorSprite(pixels, r(s.torpedoX), r(s.torpedoY), g.spr.sprDot);
    if (s.bombActive == 1) xorSprite(pixels, r(s.bombX), r(s.bombY), g.spr.sprBomb);
    if (s.enemyShotActive == 1) xorSprite(pixels, r(s.enemyShotX), r(s.enemyShotY), g.spr.sprDot);
    if (s.flyerActive == 1)
        xorSprite(pixels, r(s.flyerX), r(s.flyerY), flyerSprite(g, s.flyerKind));
    // The enemy ships as drawn now are taken out too, then marked with all three of their
    // looks, since the look changes every pass.
    std::vector<std::uint8_t> enemies(pixels.size(), 0);
    // An inside-out box: the first pixel marked sets all four sides through min and max. An enemy
    // ship that is never marked keeps x0 > x1, which ramPlaces() takes as having no place.
    for (Box& box : enemyPixels_) box = {kW, kH, -1, -1};
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const std::size_t j = slot(s.section, k);
        if (s.enemyDown[j] == 1) continue;
        const int ex = r(s.enemyX[j]);
        const int ey = r(s.enemyY[j]);
        xorSprite(pixels, ex, ey, shownImage(g.spr, s.enemyFrame));
        // Ship 2 gets bit value 4. Counting from 1 leaves bit 0 for the scenery, so ramsOnly() can
        // tell the two apart in one byte.
        const auto bit = static_cast<std::uint8_t>(1 << k);
        Box& box = enemyPixels_[static_cast<std::size_t>(k)];
        markSprite(enemies, ex, ey, g.spr.sprEnemyA, bit, box);
        markSprite(enemies, ex, ey, g.spr.sprEnemyB, bit, box);
        markSprite(enemies, ex, ey, g.spr.sprEnemyC, bit, box);
    }
    blocked_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        blocked_[i] = static_cast<std::uint8_t>((pixels[i] != 0 ? 1 : 0) | enemies[i]);
    // While the volcano erupts, its debris will fill the space above the crater.
    if (s.eruptionActive == 1 && hasCrater(s.section)) {
        // With the crater at (100, 120) this closes rows 33 to 123 and columns 88 to 115, cut to
        // the screen. The whole block is closed because the debris drawn now says little about
        // where it will be later.
        for (int y = std::max(0, r(s.craterY) - 87); y <= std::min(kH - 1, r(s.craterY) + 3); ++y)
            for (int x = std::max(0, r(s.craterX) - 12); x <= std::min(kW - 1, r(s.craterX) + 15);
                 ++x)
                blocked_[pixelIndex(x, y)] |= 1;
    }
    // Probes are numbered from 1. Entry 0 stays zero and is no probe, so every loop and minimum
    // over the offsets must leave it out.
    for (std::size_t i = 1; i <= 7; ++i) {
        dx_[i] = r(s.shipProbeDX[i]);
        dy_[i] = r(s.shipProbeDY[i]);
    }
    for (int k = 1; k <= kShipsPerSection; ++k)
        ramPlaces_[static_cast<std::size_t>(k)] = ramPlaces(slot(s.section, k));
    findOpenPlaces();
}

void SeaChart::findOpenPlaces() {
    openRows_.assign(std::size_t{kDrawnRowWords} * kH, 0);
    // The row method moves whole rows of bits sideways and is used only when each probe lies less
    // than 64 columns from the ship. Otherwise every place is asked by itself, which is slower.
    bool near = true;
    for (std::size_t i = 1; i <= 7; ++i) near = near && std::abs(dx_[i]) < 64;
    if (!near) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (probesOpen(x, y))
                    openRows_[static_cast<std::size_t>(y * kDrawnRowWords + x / 64)] |=
                        std::uint64_t{1} << (x % 64);
        return;
    }
    // A row at a time: what each probe meets, its row of blocked bits moved by its dx.
    std::vector<std::uint64_t> blockedRows(openRows_.size(), 0);
    // Packs eight pixels at a time. On a page 320 wide, pixel 328 goes to word 5, bit 8, which is
    // row 1, column 8; this works because a row fills a whole number of words.
    for (std::size_t i = 0; i < kPagePixels; i += 8)
        blockedRows[i / 64] |= std::uint64_t{nonZeroBytes(&blocked_[i])} << (i % 64);
    const auto blockedRow = [&](int py) {
        return &blockedRows[static_cast<std::size_t>(py * kDrawnRowWords)];
    };
    for (int y = 0; y < kH; ++y)
        probesClearRow(dx_, dy_, y, blockedRow,
                       &openRows_[static_cast<std::size_t>(y * kDrawnRowWords)]);
}

SeaChart::Box SeaChart::ramPlaces(std::size_t enemy) const {
    // The last digit of a slot serves as the ship's number within its section, here and in
    // ramsOnly().
    const Box& pixels = enemyPixels_[enemy % 10];
    if (pixels.x0 > pixels.x1) return pixels;
    const auto [minX, maxX] = std::minmax_element(dx_.begin() + 1, dx_.end());
    const auto [minY, maxY] = std::minmax_element(dy_.begin() + 1, dy_.end());
    // A probe at offset d touches pixel p when the ship is at p - d, so the largest offset gives
    // the lowest side. Pixels in columns 100 to 120 with offsets from -2 to 25 give ship places 75
    // to 122.
    return {pixels.x0 - *maxX, pixels.y0 - *maxY, pixels.x1 - *minX, pixels.y1 - *minY};
}

bool SeaChart::ramsOnly(int x, int y, std::size_t enemy) const {
    if (!onScreen(x, y)) return false;
    // A cheap way out before the seven probes are looked up: outside this box no probe can touch
    // that enemy ship.
    const Box& near = ramPlaces_[enemy % 10];
    if (x < near.x0 || x > near.x1 || y < near.y0 || y > near.y1) return false;
    std::uint8_t met = 0;
    for (std::size_t i = 1; i <= 7; ++i) {
        const int px = x + dx_[i], py = y + dy_[i];
        // One probe off the screen rules the place out, as it does in probesOpen().
        if (px < 0 || px >= kW || py < 0 || py >= kH) return false;
        met |= blocked_[pixelIndex(px, py)];
    }
    const auto k = static_cast<int>(enemy % 10);
    // Any scenery under a probe spoils the ram, and the wanted ship must be among those met. The
    // loop below then holds every ship met, the wanted one included, to the ram box: if ships 1
    // and 2 are both touched, both must lie in it.
    if ((met & 1) || !(met & (1 << k))) return false;
    for (int other = 1; other <= kShipsPerSection; ++other) {
        if (!(met & (1 << other))) continue;
        const std::size_t j = slot(s_.section, other);
        if (!inRamBox(static_cast<float>(x), static_cast<float>(y), s_.enemyX[j], s_.enemyY[j]))
            return false;
    }
    return true;
}

// Built on the first call and kept, as the chart does not change after construction. Only the
// right side has spare columns: one step left of column 0 lands in the spare end of the row above,
// which is also 0, so a single margin serves both sides.
const std::vector<std::uint8_t>& SeaChart::openPadded() const {
    if (!openPadded_.empty()) return openPadded_;
    openPadded_.assign(static_cast<std::size_t>((kH + 2 * kOpenPad) * kOpenStride), 0);
    for (int y = static_cast<int>(kShipTopRow); y <= std::min(lowestY_, kH - 1); ++y) {
        const std::uint64_t* bits = &openRows_[static_cast<std::size_t>(y * kDrawnRowWords)];
        std::uint8_t* row = &openPadded_[static_cast<std::size_t>((y + kOpenPad) * kOpenStride)];
        for (int x = 0; x < kW; x += 8) {
            const auto eight = static_cast<std::uint8_t>(bits[x / 64] >> (x % 64));
            std::memcpy(row + x, kBytesOfBits[eight].data(), 8);
        }
        // Past the rightmost place the ship is off the screen.
        std::fill(row + std::min(rightmostX_, kW - 1) + 1, row + kOpenStride, std::uint8_t{0});
    }
    return openPadded_;
}

// Any bit counts here, so an enemy ship closes a place just as scenery does.
bool SeaChart::probesOpen(int x, int y) const {
    for (std::size_t i = 1; i <= 7; ++i) {
        const int px = x + dx_[i], py = y + dy_[i];
        if (px < 0 || px >= kW || py < 0 || py >= kH) return false;
        if (blocked_[pixelIndex(px, py)]) return false;
    }
    return true;
}

// Starts are taken as they are, even where the chart is closed, because the ship may already be
// there. With several starts, all go into the queue at distance 0, and the first to reach the goal
// wins.
std::optional<SeaRoute> planSeaFromAny(const Game& g, const SeaChart& chart,
                                       const std::vector<ShipPose>& starts, const SeaGoal& goal) {
    const GameState& s = g.s;
    auto rams = [&](const ShipPose& p, std::size_t j) { return chart.ramsOnly(p.x, p.y, j); };
    auto isGoal = [&](const ShipPose& p) {
        switch (goal.kind) {
            case SeaGoal::Kind::DiveSpot:
                return atDiveSpot(static_cast<float>(p.x));
            case SeaGoal::Kind::Ram:
                return rams(p, goal.enemySlot);
            case SeaGoal::Kind::AnyRam:
                for (int k = 1; k <= kShipsPerSection; ++k) {
                    const std::size_t j = slot(s.section, k);
                    if (s.enemyDown[j] != 1 && rams(p, j)) return true;
                }
                return false;
            default:
                return false;
        }
    };

    PoseTree& tree = poseTree();
    auto& parent = tree.parent;
    auto& viaKey = tree.viaKey;
    auto& source = tree.source;
    auto& queue = tree.queue;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const ShipPose& p = starts[i];
        // poseIndex() is only good for places on the page, so other starts are dropped before it
        // is asked.
        if (p.y < 0 || p.y >= kH || p.x < 0 || p.x >= kW) continue;
        if (isGoal(p)) return SeaRoute{i, {}};
        const std::size_t at = poseIndex(p);
        if (!tree.seen.markFirst(at)) continue;
        // A start is its own parent, which is where unwind stops; source carries the start's index
        // along to every later pose.
        parent[at] = static_cast<std::int32_t>(at);
        source[at] = static_cast<std::uint16_t>(i);
        queue.push_back(p);
    }

    // lastKey is the key that takes the ship out of the section: the pose after it does not exist,
    // so it is in no parent link. The keys are gathered from the end and turned round.
    auto unwind = [&](std::size_t at, std::optional<std::uint8_t> lastKey) {
        SeaRoute route;
        route.start = source[at];
        std::vector<std::string> keys;
        if (lastKey) keys.push_back(kSeaKeys[*lastKey]);
        while (parent[at] != static_cast<std::int32_t>(at)) {
            keys.push_back(kSeaKeys[viaKey[at]]);
            at = static_cast<std::size_t>(parent[at]);
        }
        route.keys.assign(keys.rbegin(), keys.rend());
        return route;
    };

    // Walked by index and with the pose copied, since push_back below may move the queue's
    // storage.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const ShipPose p = queue[head];
        const std::size_t at = poseIndex(p);
        for (std::uint8_t k = 0; k < kSeaKeys.size(); ++k) {
            int exit = 0;
            const auto next = stepPose(p, static_cast<SeaKey>(k), &exit);
            if (!next) {
                const bool wanted = (exit < 0 && goal.kind == SeaGoal::Kind::ExitLeft) ||
                                    (exit > 0 && goal.kind == SeaGoal::Kind::ExitRight);
                // The height compared is the one before this key, because a ship that leaves has
                // no next pose.
                if (wanted && (!goal.exitHeight || *goal.exitHeight == p.y)) return unwind(at, k);
                continue;
            }
            if (!chart.onScreen(next->x, next->y)) continue;
            const std::size_t to = poseIndex(*next);
            // A pose neither the goal nor open stays so: it need not be asked about again.
            if (!tree.seen.markFirst(to)) continue;
            // The goal is tested before open(): a ramming place is one where probes do meet
            // something, so the other order would throw it out.
            if (isGoal(*next)) {
                parent[to] = static_cast<std::int32_t>(at);
                viaKey[to] = k;
                source[to] = source[at];
                return unwind(to, std::nullopt);
            }
            if (!chart.open(next->x, next->y)) continue;
            parent[to] = static_cast<std::int32_t>(at);
            viaKey[to] = k;
            source[to] = source[at];
            queue.push_back(*next);
        }
    }
    return std::nullopt;
}

// An empty list of keys means the ship is already at the goal; no value at all means there is no
// way.
std::optional<std::vector<std::string>> planSea(const Game& g, const SeaChart& chart,
                                                const ShipPose& from, const SeaGoal& goal) {
    auto route = planSeaFromAny(g, chart, {from}, goal);
    if (!route) return std::nullopt;
    return std::move(route->keys);
}

std::vector<int> exitHeights(const Game& g, const SeaChart& chart, const ShipPose& from,
                             bool right) {
    (void)g;
    std::vector<bool> heights(kH, false);
    if (from.y < 0 || from.y >= kH || from.x < 0 || from.x >= kW) return {};
    PoseTree& tree = poseTree();
    auto& queue = tree.queue;
    queue.push_back(from);
    tree.seen.markFirst(poseIndex(from));
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const ShipPose p = queue[head];
        for (std::uint8_t k = 0; k < kSeaKeys.size(); ++k) {
            int exit = 0;
            const auto next = stepPose(p, static_cast<SeaKey>(k), &exit);
            if (!next) {
                // exit is -1 or 1 whenever there is no next pose, so one comparison covers both
                // sides. The search goes on to the end, since more heights may follow.
                if ((exit > 0) == right) heights[static_cast<std::size_t>(p.y)] = true;
                continue;
            }
            if (!chart.open(next->x, next->y)) continue;
            if (!tree.seen.markFirst(poseIndex(*next))) continue;
            queue.push_back(*next);
        }
    }
    std::vector<int> out;
    for (int y = 0; y < kH; ++y)
        if (heights[static_cast<std::size_t>(y)]) out.push_back(y);
    return out;
}

std::optional<int> entryHeight(const Machine& machine, const Game& g, int section, bool fromLeft,
                               int speed, SeaGoal::Kind goal, const std::vector<int>& allowed) {
    GameCopy copied(machine, g);
    Machine& copy = copied.machine;
    Game& sim = copied.game;
    // The section, the edge and the heading are set before the screen is built, so the chart shows
    // the section as the ship enters it. The caller's game is left alone.
    sim.s.section = section;
    sim.s.shipX = fromLeft ? kShipLeftEdge : kShipRightEdge;
    sim.s.facingLeft = fromLeft ? 0 : 1;
    sim.s.headingRight = fromLeft ? 1 : 0;
    try {
        buildSectionScreen(sim);
    } catch (const RunEnded&) {
        return std::nullopt;
    }
    // This chart refers to the state inside copied, which therefore has to live until the search
    // is over.
    const SeaChart chart(sim, copy.screen().page());
    std::vector<ShipPose> starts;
    for (int y : allowed) {
        // The first pass in the new section tests the ship where it arrived.
        const int x = static_cast<int>(fromLeft ? kShipLeftEdge : kShipRightEdge);
        if (!chart.open(x, y)) continue;
        starts.push_back({x, y, !fromLeft, speed});
    }
    if (starts.empty()) return std::nullopt;
    const auto route = planSeaFromAny(sim, chart, starts, SeaGoal{goal, 0, std::nullopt});
    if (!route) return std::nullopt;
    // The route's start counts within starts, not within allowed, because closed heights were left
    // out above.
    return starts[route->start].y;
}

}  // namespace seaward
