// Scenery the ship's probes let it slip through, and scenery in the columns the sunken ship
// and the rising diver pass down and up without any probe looking.

#include <algorithm>
#include <map>
#include <utility>

#include "finale/finale.h"
#include "play/play.h"
#include "sea_space.h"

namespace seaward::assets {
namespace {

// The dive's own columns: the ship sinks to this height, and the diver rises from its
// place on the sea bed up to the top of its column.
constexpr int kSeaBedY = 160;
constexpr int kDiverX = 227;
constexpr int kDiverFirstY = 156;
constexpr int kDiverLastY = 30;
constexpr int kWaitingDiverY = 157;

// The non-black pixels of a screen's play area, grouped into features that touch (corners
// too), with a count table for boxes.
class Features {
  public:
    // Rows from top down; what lies above is not looked at.
    Features(const Screen& scenery, int top) : top_(top), label_(kCells, 0), sums_(kSums, 0) {
        for (int y = top_; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (scenery.pixel(x, y) > 0 && label_[cell(x, y)] == 0) mark(scenery, x, y);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                sums_[sum(x + 1, y + 1)] = (label_[cell(x, y)] != 0 ? 1 : 0) +
                                           sums_[sum(x, y + 1)] + sums_[sum(x + 1, y)] -
                                           sums_[sum(x, y)];
    }
    int label(int x, int y) const {
        return x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight ? 0 : label_[cell(x, y)];
    }
    // Pixels of any feature in the box, corners included, clipped to the screen.
    int count(int x1, int y1, int x2, int y2) const {
        x1 = std::max(x1, 0), y1 = std::max(y1, 0);
        x2 = std::min(x2, kScreenWidth - 1), y2 = std::min(y2, kScreenHeight - 1);
        if (x1 > x2 || y1 > y2) return 0;
        return sums_[sum(x2 + 1, y2 + 1)] - sums_[sum(x1, y2 + 1)] - sums_[sum(x2 + 1, y1)] +
               sums_[sum(x1, y1)];
    }
    // The first feature pixel in the box, row by row.
    Point first(int x1, int y1, int x2, int y2) const {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (label(x, y) != 0) return {x, y};
        return {-1, -1};
    }
    std::string place(int l) const {
        const auto& [a, b] = boxes_[static_cast<std::size_t>(l - 1)];
        return cat("(", num(a.x), ",", num(a.y), ")-(", num(b.x), ",", num(b.y), ")");
    }

  private:
    static constexpr std::size_t kCells = static_cast<std::size_t>(kScreenWidth * kScreenHeight);
    static constexpr std::size_t kSums =
        static_cast<std::size_t>((kScreenWidth + 1) * (kScreenHeight + 1));
    static std::size_t cell(int x, int y) { return static_cast<std::size_t>(y * kScreenWidth + x); }
    static std::size_t sum(int x, int y) {
        return static_cast<std::size_t>(y * (kScreenWidth + 1) + x);
    }
    void mark(const Screen& scenery, int x0, int y0) {
        const int l = static_cast<int>(boxes_.size()) + 1;
        boxes_.push_back({{x0, y0}, {x0, y0}});
        auto& [a, b] = boxes_.back();
        std::vector<Point> todo{{x0, y0}};
        label_[cell(x0, y0)] = l;
        while (!todo.empty()) {
            const Point p = todo.back();
            todo.pop_back();
            a = {std::min(a.x, p.x), std::min(a.y, p.y)};
            b = {std::max(b.x, p.x), std::max(b.y, p.y)};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = p.x + dx, y = p.y + dy;
                    if (y < top_ || scenery.pixel(x, y) <= 0 || label_[cell(x, y)] != 0) continue;
                    label_[cell(x, y)] = l;
                    todo.push_back({x, y});
                }
        }
    }
    int top_;
    std::vector<int> label_;
    std::vector<int> sums_;
    std::vector<std::pair<Point, Point>> boxes_;
};

std::string at(Point p) {
    return cat("(", num(p.x), ",", num(p.y), ")");
}

// The pixels of the scenery under an image drawn at (x, y), by feature: the first met.
void meetImage(const Features& f, const Sprite& image, int x, int y, std::map<int, Point>& met) {
    for (int j = 0; j < image.height; ++j)
        for (int i = 0; i < image.width; ++i)
            if (image.at(i, j) != 0)
                if (const int l = f.label(x + i, y + j); l != 0)
                    met.emplace(l, Point{x + i, y + j});
}

}  // namespace

namespace {

// Runs of places the ship reaches along one row or one column, each no further from the
// last than one move: the ship sails the whole run.
class Runs {
  public:
    Runs(const std::vector<std::uint8_t>& reached, bool alongRows, int step)
        : first_(reached.size(), -1), last_(reached.size(), -1) {
        const int lines = alongRows ? kScreenHeight : kScreenWidth;
        const int length = alongRows ? kScreenWidth : kScreenHeight;
        for (int line = 0; line < lines; ++line) {
            const auto at = [&](int i) {
                return static_cast<std::size_t>(alongRows ? line * kScreenWidth + i
                                                          : i * kScreenWidth + line);
            };
            int start = -1, prev = -1;
            std::vector<int> members;
            const auto close = [&] {
                for (const int m : members) {
                    first_[at(m)] = start;
                    last_[at(m)] = prev;
                }
                members.clear();
            };
            for (int i = 0; i < length; ++i) {
                if (!reached[at(i)]) continue;
                if (prev < 0 || i - prev > step) {
                    close();
                    start = i;
                }
                members.push_back(i);
                prev = i;
            }
            close();
        }
    }
    int first(int x, int y) const { return first_[static_cast<std::size_t>(y * kScreenWidth + x)]; }
    int last(int x, int y) const { return last_[static_cast<std::size_t>(y * kScreenWidth + x)]; }

  private:
    std::vector<int> first_, last_;
};

// Where the ship floats on open water in section s, whatever its facing, speed and the
// enemies sunk.
std::vector<std::uint8_t> reachedOnOpenWater(const Voyage& v, int s) {
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0);
    for (int sunk = 0; sunk < kSunkSets; ++sunk) {
        const SeaScreen* here = v.sea(s, sunk);
        if (!here) continue;
        for (int fc = 0; fc < kFacings; ++fc)
            for (int sp = 0; sp < v.speeds; ++sp)
                for (int y = 0; y < kScreenHeight; ++y)
                    for (int x = 0; x < kScreenWidth; ++x)
                        if (v.space.was({s, sunk, x, y, fc, sp}) && here->isOpen(x, y, fc))
                            reached[static_cast<std::size_t>(y * kScreenWidth + x)] = 1;
    }
    return reached;
}

}  // namespace

// A feature under the ship's middle that no probe meets, on a row or column the ship sails
// on from one side of it to the other, is one the ship passes through unharmed: a wall
// too thin for the probes. Scenery the ship only touches there, a peak under its keel,
// is left alone.
void reportThinWalls(const Voyage& v, Findings& out) {
    // The ship's middle: between its two top probes, and from under them down to the row
    // above its flank probes.
    std::vector<int> rows(v.probes.dy.begin(), v.probes.dy.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int left = kScreenWidth, right = -1;
    for (std::size_t i = 0; i < v.probes.dx.size(); ++i)
        if (v.probes.dy[i] == rows.front()) {
            left = std::min(left, v.probes.dx[i] + 1);
            right = std::max(right, v.probes.dx[i] - 1);
        }
    const int top = rows.front() + 1, bottom = rows[rows.size() - 2] - 1;
    const auto [minDx, maxDx] = std::minmax_element(v.probes.dx.begin(), v.probes.dx.end());
    const auto [minDy, maxDy] = std::minmax_element(v.probes.dy.begin(), v.probes.dy.end());
    int step = static_cast<int>(kShipClimb);
    for (const int sp : v.st.speeds) step = std::max(step, sp);

    for (int s = 1; s <= kSections; ++s) {
        if (!v.sea(s, 0)) continue;
        const Features f(v.sea(s, 0)->noEnemies, static_cast<int>(kShipTopRow));
        const std::vector<std::uint8_t> reached = reachedOnOpenWater(v, s);
        const Runs along(reached, true, step), down(reached, false, step);
        std::map<int, std::string> slips;  // feature -> how the ship passes through it
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                if (!reached[static_cast<std::size_t>(y * kScreenWidth + x)] ||
                    f.count(x + left, y + top, x + right, y + bottom) == 0)
                    continue;
                for (int py = y + top; py <= y + bottom; ++py)
                    for (int px = x + left; px <= x + right; ++px) {
                        const int l = f.label(px, py);
                        if (l == 0 || slips.count(l)) continue;
                        const Point p{px, py};
                        if (along.first(x, y) < px - *maxDx && along.last(x, y) > px - *minDx)
                            slips[l] = cat("sailing along height ", num(y), " from x ",
                                           num(along.first(x, y)), " to ", num(along.last(x, y)),
                                           ", no probe meets it at ", at(p));
                        else if (down.first(x, y) < py - *maxDy && down.last(x, y) > py - *minDy)
                            slips[l] = cat("sailing up or down at x ", num(x), " from height ",
                                           num(down.first(x, y)), " to ", num(down.last(x, y)),
                                           ", no probe meets it at ", at(p));
                    }
            }
        for (const auto& [l, how] : slips)
            out.push_back(cat(sectionName(s), ": the ship passes through the scenery at ",
                              f.place(l), " (", how, ")"));
    }
}

// The sinking ship and the rising diver are drawn without any probe: their columns must be
// open water, with every enemy ship sunk as the dive needs.
void reportDiveColumns(const GameRig& start, const Voyage& v, Findings& out) {
    const int allSunk = kSunkSets - 1;
    const SeaScreen* dive = v.sea(kDiveSection, allSunk);
    if (!dive) return;
    const SpriteSet& spr = start.g.spr;
    Screen scenery = dive->noEnemies;
    scenery.putSprite(kDiverX, kWaitingDiverY, spr.sprDiver);
    // The surface the diver breaks through at the top is no obstacle: only what lies as low
    // as a ship's probes reach.
    const Features f(scenery, static_cast<int>(kShipTopRow) +
                                  *std::min_element(v.probes.dy.begin(), v.probes.dy.end()));

    std::map<int, Point> sinking;
    std::map<int, int> sinkFrom;
    for (int x = 0; x < kScreenWidth; ++x) {
        if (!atDiveSpot(static_cast<float>(x))) continue;
        for (int fc = 0; fc < kFacings; ++fc) {
            // From the highest place the ship reaches there it sinks past every lower one.
            int highest = -1;
            for (int y = 0; y < kScreenHeight && highest < 0; ++y)
                for (int sp = 0; sp < v.speeds; ++sp)
                    if (v.space.was({kDiveSection, allSunk, x, y, fc, sp})) highest = y;
            if (highest < 0) continue;
            for (int y = highest + 1; y <= kSeaBedY; ++y) {
                std::map<int, Point> met;
                if (fc == 0)
                    meetImage(f, spr.sprShipRight, x, y, met);
                else
                    meetImage(f, spr.sprShipLeft, x + kShipLeftImageDX, y + kShipLeftImageDY, met);
                for (const auto& [l, p] : met)
                    if (sinking.emplace(l, p).second) sinkFrom[l] = highest;
            }
        }
    }
    for (const auto& [l, p] : sinking)
        out.push_back(cat(sectionName(kDiveSection), ": the sinking ship, from height ",
                          num(sinkFrom[l]), " to the sea bed, meets the scenery at ", f.place(l),
                          " (first at ", at(p), ")"));

    std::map<int, Point> rise;
    for (int y = kDiverFirstY; y >= kDiverLastY; --y) meetImage(f, spr.sprDiver, kDiverX, y, rise);
    for (const auto& [l, p] : rise)
        out.push_back(cat(sectionName(kDiveSection), ": the rising diver, x ", num(kDiverX),
                          " from height ", num(kDiverFirstY), " to ", num(kDiverLastY),
                          ", meets the scenery at ", f.place(l), " (first at ", at(p), ")"));
}

}  // namespace seaward::assets
