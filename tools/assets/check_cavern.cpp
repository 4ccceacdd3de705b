/*
 * Proves that the diver can get from its start to all six target zones and that the cavern's edges
 * hold it in. It builds the cavern as the set-up leaves it, takes the diver off, and searches
 * breadth first through the places reachable on a copy with every bar open. A second pass,
 * reachedInTime, then asks the same with the bars moving. Problems go into the caller's list as
 * text; a set-up that stops adds one finding and ends the check.
 */
#include <array>
#include <deque>
#include <set>
#include <vector>

#include "cavern_timed.h"
#include "check_parts.h"
#include "finale/finale.h"

namespace seaward::assets {
namespace {

// The diver's place with its height in half pixels, as the sinking leaves it.
struct Diver {
    // Whole half pixels keep places exact, so the search can recognise one it has seen: y2 of 101
    // is a height of 50.5.
    int x, y2;
    float y() const { return static_cast<float>(y2) / 2.0f; }
    // Orders by x and then by height, using both, so the set treats two places as one only when
    // they are identical.
    bool operator<(const Diver& o) const { return x != o.x ? x < o.x : y2 < o.y2; }
};

}  // namespace

void checkCavern(const std::filesystem::path& dataDir, Findings& out) {
    GameRig rig(dataDir);
    ScreenShot shot;
    try {
        shot = freshCavern(rig);
    } catch (const RunEnded& e) {
        out.push_back(std::string("cavern: the set-up stops: ") + e.what());
        return;
    }
    const GameState& s = rig.g.s;
    const Sprite& diver = rig.g.spr.sprDiver;
    Screen screen;
    screen.page() = shot.page;
    // The diver of the set-up, removed.
    const Diver start{roundCoord(s.shipX), 2 * roundCoord(s.shipY)};
    // Drawing the sprite again at the same place takes it off, because drawing combines with the
    // page by XOR. It must use the very position the set-up used, or a second diver would appear.
    screen.putSprite(start.x, roundCoord(s.shipY), diver);

    std::array<int, 5> dx{}, dy{}, colour{};
    for (std::size_t i = 0; i < 5; ++i) {
        // The game's tables count from 1, these arrays from 0.
        dx[i] = static_cast<int>(s.diverProbeDX[i + 1]);
        dy[i] = static_cast<int>(s.diverProbeDY[i + 1]);
        colour[i] = static_cast<int>(s.diverProbeColour[i + 1]);
    }
    // The diver is not on the page, so its own pixel is XORed in to get what the probe would read.
    // Where the diver's pixel is 3 and the probe wants 3, the water must be 0. A negative pixel
    // counts as blocked.
    const auto open = [&](const Screen& sc, const Diver& d) {
        const int x = d.x, y = roundCoord(d.y());
        for (std::size_t i = 0; i < 5; ++i) {
            const int c = sc.pixel(x + dx[i], y + dy[i]);
            if (c < 0 || (c ^ diver.at(dx[i], dy[i])) != colour[i]) return false;
        }
        return true;
    };
    if (!open(screen, start))
        out.push_back("cavern: the diver's start (" + std::to_string(start.x) + "," +
                      std::to_string(start.y2 / 2) + ") is not open water");

    // The bars open and close in turn; the way to a target is the way with them open.
    Screen water = screen;
    // Only the copy is opened; screen keeps the bars as the set-up drew them, for the timed pass
    // below.
    for (std::size_t i = 1; i <= 6; ++i) {
        water.filledBox(static_cast<int>(s.caveBarX[i]), static_cast<int>(s.caveBarY[i]),
                        static_cast<int>(s.caveBarX[i]) + kCaveBarWidth,
                        static_cast<int>(s.caveBarY[i]) + kCaveBarHeight, 0);
        water.filledBox(static_cast<int>(s.caveSlabX[i]), static_cast<int>(s.caveSlabY[i]),
                        static_cast<int>(s.caveSlabX[i]) + kCaveSlabWidth,
                        static_cast<int>(s.caveSlabY[i]) + kCaveSlabHeight, 0);
    }
    const auto inZone = [&](std::size_t i, const Diver& d) {
        return inCaveTargetZone(s.caveTargetX[i], s.caveTargetY[i], static_cast<float>(d.x), d.y());
    };
    std::array<bool, 7> reached{};
    std::set<Diver> seen;
    std::deque<Diver> todo;
    bool leaves = false;
    Diver leaveAt{};
    seen.insert(start);
    todo.push_back(start);
    // Ends because a place is queued only when first seen and those outside the limits never are.
    while (!todo.empty()) {
        const Diver d = todo.front();
        todo.pop_front();
        for (std::size_t i = 1; i <= 6; ++i) reached[i] = reached[i] || inZone(i, d);
        // Each move or none, then the sinking; the floor undoes both.
        std::vector<DiverMove> moves(std::begin(kDiverMoves), std::end(kDiverMoves));
        // The empty move lets the diver simply sink for a frame.
        moves.push_back({"", 0, 0});
        for (const DiverMove& mv : moves) {
            Diver n{d.x + static_cast<int>(mv.dx),
                    d.y2 + static_cast<int>(2 * (mv.dy + kDiverSinking))};
            // Only the height goes back; a sideways step stays, so the diver can walk along the
            // floor.
            if (n.y() > kCaveFloor) n.y2 = d.y2;
            const int y = roundCoord(n.y());
            if (n.x < 0 || n.x + diver.width > kScreenWidth || y < 0 ||
                y + diver.height > kScreenHeight || diverTooHigh(n.y())) {
                // Keeps the first such place for the message and does not search on from it.
                if (!leaves) leaveAt = n;
                leaves = true;
                continue;
            }
            if (!open(water, n)) {
                // Touching something inside a zone is a hit, so a blocked place still counts for
                // its target, though the diver cannot go on from there.
                for (std::size_t i = 1; i <= 6; ++i) reached[i] = reached[i] || inZone(i, n);
                continue;
            }
            if (seen.insert(n).second) todo.push_back(n);
        }
    }
    if (leaves)
        out.push_back("cavern: no wall stops the diver at (" + std::to_string(leaveAt.x) + "," +
                      std::to_string(roundCoord(leaveAt.y())) +
                      "): its image would leave the screen or its height fall below " +
                      std::to_string(diverTopRow()));
    const std::array<bool, 7> inTime = reachedInTime(rig, screen);
    for (std::size_t i = 1; i <= 6; ++i) {
        const std::string target = "target " + std::to_string(i) + " at (" +
                                   std::to_string(static_cast<int>(s.caveTargetX[i])) + "," +
                                   std::to_string(static_cast<int>(s.caveTargetY[i])) + ")";
        // The timed result is reported only for a target the open-bar search reached, so each
        // target gives at most one finding.
        if (!reached[i])
            out.push_back("cavern: the diver cannot reach the zone of " + target);
        else if (!inTime[i])
            out.push_back("cavern: the diver reaches the zone of " + target +
                          " only with every bar open at once, never while they open and close");
    }
}

}  // namespace seaward::assets
