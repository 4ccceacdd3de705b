// The way to the cavern's targets with the bars opening and closing as they do in play,
// frame by frame from the set-up, rather than all open at once.

#include "cavern_timed.h"

#include <bitset>

#include "finale/finale.h"

namespace seaward::assets {
namespace {

using Row = std::bitset<kScreenWidth>;  // bit x: the place with x at its left
constexpr int kBarStepFrames = 3;
// The upright bars' cycle is 84 frames, the lying ones' 186: together they repeat after
// 2604, and a diver that waits on the floor can start any of it.
constexpr int kFrames = 2604 + 400;

// What the probes of the diver read, by colour and row.
class Colours {
  public:
    explicit Colours(const Screen& screen) {
        for (int y = 0; y < kScreenHeight; ++y) update(screen, y);
    }
    void update(const Screen& screen, int y) {
        if (y < 0 || y >= kScreenHeight) return;
        for (auto& c : rows_) c[static_cast<std::size_t>(y)].reset();
        for (int x = 0; x < kScreenWidth; ++x) {
            const int colour = screen.pixel(x, y);
            if (colour < 0 || colour > 3) continue;
            rows_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(y)].set(
                static_cast<std::size_t>(x));
        }
    }
    const Row& is(int colour, int y) const {
        static const Row none;
        if (y < 0 || y >= kScreenHeight) return none;
        return rows_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(y)];
    }

  private:
    std::array<std::array<Row, kScreenHeight>, 4> rows_{};
};

// The bars as moveCaveBars moves them, drawn on the screen; the rows each step changes.
struct Bars {
    int tick, barOffset = 12, barStep = 1, barColour = 0, slabOffset = 29, slabStep = 1,
              slabColour = 0;
    void step(const GameState& s, Screen& screen, std::vector<int>& changed) {
        if (++tick < kBarStepFrames) return;
        tick = 0;
        const auto turn = [](int& offset, int& stepBy, int& colour, int last) {
            offset += stepBy;
            if (offset <= last && offset >= 0) return false;
            stepBy = stepBy == 1 ? -1 : 1;
            colour = stepBy == 1 ? 2 : 0;
            return true;
        };
        if (!turn(barOffset, barStep, barColour, 12))
            for (std::size_t i = 1; i <= 6; ++i) {
                const int x = static_cast<int>(s.caveBarX[i]), y = static_cast<int>(s.caveBarY[i]);
                for (const int row : {y + barOffset, y + kCaveBarHeight - barOffset}) {
                    screen.line(x, row, x + kCaveBarWidth, row, barColour);
                    changed.push_back(row);
                }
            }
        if (!turn(slabOffset, slabStep, slabColour, 29))
            for (std::size_t i = 1; i <= 6; ++i) {
                const int x = static_cast<int>(s.caveSlabX[i]),
                          y = static_cast<int>(s.caveSlabY[i]);
                for (const int col : {x + slabOffset, x + kCaveSlabWidth - slabOffset})
                    screen.line(col, y, col, y + kCaveSlabHeight, slabColour);
                for (int row = y; row <= y + kCaveSlabHeight; ++row) changed.push_back(row);
            }
    }
};

}  // namespace

std::array<bool, 7> reachedInTime(const GameRig& rig, const Screen& cavern) {
    const GameState& s = rig.g.s;
    const Sprite& diver = rig.g.spr.sprDiver;
    const Sprite& target = rig.g.spr.sprTarget;
    // The colour each probe needs under the diver's own image.
    std::array<int, 5> dx{}, dy{}, need{};
    for (std::size_t i = 0; i < 5; ++i) {
        dx[i] = static_cast<int>(s.diverProbeDX[i + 1]);
        dy[i] = static_cast<int>(s.diverProbeDY[i + 1]);
        need[i] = static_cast<int>(s.diverProbeColour[i + 1]) ^ diver.at(dx[i], dy[i]);
    }
    Row inside;
    for (int x = 0; x + diver.width <= kScreenWidth; ++x) inside.set(static_cast<std::size_t>(x));
    const int floor2 = static_cast<int>(2 * kCaveFloor);
    const int halfRows = floor2 + 1;
    const auto yOf = [](int y2) { return (y2 + 1) / 2; };  // rounded, halves up

    std::array<bool, 7> reachedAlways{};
    reachedAlways.fill(true);
    // The first bar step of a visit comes on its first, second or third frame.
    for (int tick0 = 0; tick0 < kBarStepFrames; ++tick0) {
        Screen live = cavern;
        Colours colours(live);
        Bars bars{tick0};
        std::vector<Row> at(static_cast<std::size_t>(halfRows));
        at[static_cast<std::size_t>(2 * roundCoord(s.shipY))].set(
            static_cast<std::size_t>(roundCoord(s.shipX)));
        std::array<bool, 7> reached{};
        std::vector<Row> open(static_cast<std::size_t>(kScreenHeight));
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int y = 0; y < kScreenHeight; ++y) {
                Row r = inside;
                for (std::size_t i = 0; i < 5; ++i)
                    r &= colours.is(need[i], y + dy[i]) >> static_cast<std::size_t>(dx[i]);
                open[static_cast<std::size_t>(y)] = r;
            }
            // The probes look: a contact is a hit inside a zone and a lost ship elsewhere.
            for (int y2 = 0; y2 < halfRows; ++y2) {
                Row& here = at[static_cast<std::size_t>(y2)];
                if (here.none()) continue;
                for (std::size_t i = 1; i <= 6; ++i) {
                    const int tx = static_cast<int>(s.caveTargetX[i]);
                    if (!inCaveTargetZone(s.caveTargetX[i], s.caveTargetY[i],
                                          static_cast<float>(tx + 1),
                                          static_cast<float>(y2) / 2.0f))
                        continue;
                    for (int x = tx + 1; x < tx + 50 && !reached[i]; ++x)
                        reached[i] = here.test(static_cast<std::size_t>(x));
                }
                here &= open[static_cast<std::size_t>(yOf(y2))];
            }
            std::vector<int> changed;
            bars.step(s, live, changed);
            for (std::size_t i = 1; i <= 6; ++i) {
                live.putSprite(static_cast<int>(s.caveTargetX[i]),
                               static_cast<int>(s.caveTargetY[i]), target);
                for (int row = 0; row < target.height; ++row)
                    changed.push_back(static_cast<int>(s.caveTargetY[i]) + row);
            }
            for (const int row : changed) colours.update(live, row);
            // Each move or none, then the sinking; the floor undoes the whole of a frame's
            // fall.
            std::vector<Row> next(static_cast<std::size_t>(halfRows));
            for (int y2 = 0; y2 < halfRows; ++y2) {
                const Row& here = at[static_cast<std::size_t>(y2)];
                if (here.none()) continue;
                const auto put = [&](float dx, float dy) {
                    int to = y2 + static_cast<int>(2 * (dy + kDiverSinking));
                    if (to > floor2) to = y2;
                    if (diverTooHigh(static_cast<float>(to) / 2.0f) ||
                        yOf(to) + diver.height > kScreenHeight)
                        return;
                    const auto by = static_cast<std::size_t>(dx < 0 ? -dx : dx);
                    next[static_cast<std::size_t>(to)] |=
                        (dx < 0 ? here >> by : here << by) & inside;
                };
                for (const DiverMove& mv : kDiverMoves) put(mv.dx, mv.dy);
                put(0, 0);
            }
            at.swap(next);
            bool all = true;
            for (std::size_t i = 1; i <= 6; ++i) all = all && reached[i];
            if (all) break;
        }
        for (std::size_t i = 1; i <= 6; ++i) reachedAlways[i] = reachedAlways[i] && reached[i];
    }
    return reachedAlways;
}

}  // namespace seaward::assets
