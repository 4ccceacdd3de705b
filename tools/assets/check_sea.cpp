#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <optional>

#include "check_parts.h"
#include "finale/finale.h"
#include "frontend/common/png_file.h"
#include "sections/sections.h"
#include "startup/level_tables.h"

namespace seaward::assets {
namespace {

constexpr int kSections = 13;
constexpr int kFacings = 2;  // 0 right, 1 left
constexpr std::array<int, 3> kSpeeds = {0, 2, 3};
constexpr int kLeftEdge = 5, kRightEdge = 280, kTop = 31;

std::string sectionName(int s) {
    return "section " + std::to_string(s);
}

std::string place(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

int spritePixel(const Sprite& sp, int x, int y) {
    return x < 0 || y < 0 || x >= sp.width || y >= sp.height ? 0 : sp.at(x, y);
}

// The sea of one section as the ship meets it: the built screen without the ship, with the
// enemies in each of their three looks and without them.
struct SeaScreen {
    std::array<Screen, 3> looks;  // enemies drawn as A, B, C
    Screen noEnemies;
    std::array<bool, 4> afloat{};
    std::array<Point, 4> enemy{};
    std::vector<std::uint8_t> open;  // [facing][y][x]: all seven probes agree in every look
    bool isOpen(int x, int y, int f) const {
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return false;
        return open[static_cast<std::size_t>((f * kScreenHeight + y) * kScreenWidth + x)] != 0;
    }
};

struct ShipProbes {
    const Sprite* right;
    const Sprite* left;
    std::array<int, 7> dx, dy, colour;
    bool agree(const Screen& screen, int x, int y, int f) const {
        for (std::size_t i = 0; i < 7; ++i) {
            const int c = screen.pixel(x + dx[i], y + dy[i]);
            if (c < 0) return false;
            const int img = f == 0 ? spritePixel(*right, dx[i], dy[i])
                                   : spritePixel(*left, dx[i] - 3, dy[i] + 2);
            if ((c ^ img) != colour[i]) return false;
        }
        return true;
    }
};

ShipProbes shipProbes(const GameRig& rig) {
    ShipProbes p{&rig.g.spr.sprShipRight, &rig.g.spr.sprShipLeft, {}, {}, {}};
    for (std::size_t i = 0; i < 7; ++i) {
        p.dx[i] = static_cast<int>(rig.g.s.shipProbeDX[i + 1]);
        p.dy[i] = static_cast<int>(rig.g.s.shipProbeDY[i + 1]);
        p.colour[i] = static_cast<int>(rig.g.s.shipProbeColour[i + 1]);
    }
    return p;
}

SeaScreen seaScreen(const GameRig& rig, int s, const ShipProbes& probes) {
    const SpriteSet& spr = rig.g.spr;
    SeaScreen sea;
    Screen base = rig.m.screen();
    base.putSprite(rig.g.s.shipX, rig.g.s.shipY, spr.sprShipRight);  // the builder's ship, removed
    for (int k = 1; k <= 3; ++k) {
        const auto j = static_cast<std::size_t>(10 * s + k);
        sea.afloat[static_cast<std::size_t>(k)] = rig.g.s.enemyDown[j] != 1;
        sea.enemy[static_cast<std::size_t>(k)] = {static_cast<int>(rig.g.s.enemyX[j]),
                                                  static_cast<int>(rig.g.s.enemyY[j])};
        if (sea.afloat[static_cast<std::size_t>(k)])
            base.putSprite(sea.enemy[static_cast<std::size_t>(k)].x,
                           sea.enemy[static_cast<std::size_t>(k)].y, spr.sprEnemyB);
    }
    sea.noEnemies = base;
    const std::array<const Sprite*, 3> look = {&spr.sprEnemyA, &spr.sprEnemyB, &spr.sprEnemyC};
    for (std::size_t l = 0; l < 3; ++l) {
        sea.looks[l] = base;
        for (int k = 1; k <= 3; ++k)
            if (sea.afloat[static_cast<std::size_t>(k)])
                sea.looks[l].putSprite(sea.enemy[static_cast<std::size_t>(k)].x,
                                       sea.enemy[static_cast<std::size_t>(k)].y, *look[l]);
    }
    sea.open.assign(static_cast<std::size_t>(kFacings * kScreenHeight * kScreenWidth), 0);
    for (int f = 0; f < kFacings; ++f)
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                bool ok = true;
                for (const Screen& l : sea.looks) ok = ok && probes.agree(l, x, y, f);
                sea.open[static_cast<std::size_t>((f * kScreenHeight + y) * kScreenWidth + x)] =
                    ok ? 1 : 0;
            }
    return sea;
}

// ---- Fills and placements, on the section drawn step by step as the builder draws it.

struct FillStep {
    int x, y, fill, border;
};

void checkFillsAndPlaces(const std::filesystem::path& dataDir, int s, Findings& out) {
    GameRig rig(dataDir);
    Machine& m = rig.m;
    const SpriteSet& spr = rig.g.spr;
    if (s >= 8)
        drawEastStrip(rig.g);
    else
        drawWestStrip(rig.g);
    m.filledBox(0, 31, 320, 200, 0);
    ListReader in(sectionRecord(s));
    in.next();
    in.next();
    in.next();
    const auto place = [&](const Sprite& sp, const char* what) {
        const int x = in.next(), y = in.next();
        if (x < 0 || y < 0 || x + sp.width > kScreenWidth || y + sp.height > kScreenHeight) {
            out.push_back(sectionName(s) + ": " + what + " at (" + std::to_string(x) + "," +
                          std::to_string(y) + ") leaves the screen");
            return;
        }
        m.putSprite(x, y, sp);
    };
    for (int n = in.next(); n > 0; --n) place(spr.sprSceneryLarge, "sprSceneryLarge");
    for (int n = in.next(); n > 0; --n) place(spr.sprScenerySmall, "sprScenerySmall");
    if (in.next() != 0) place(spr.sprCrater, "sprCrater");
    m.setPoint(0, 100);
    try {
        drawPicture(rig.g, s);
    } catch (const RunEnded& e) {
        out.push_back(sectionName(s) + ": picture " + std::to_string(s) + ": " + e.what());
        return;
    }
    // The open sea is the water the fresh ship floats in, before any fill runs.
    const Screen& screen = m.screen();
    if (const char* dir = std::getenv("SEAWARD_ASSETS_REACH")) {
        const auto base = std::filesystem::path(dir) / ("unfilled-" + std::to_string(s));
        writePng(base.string() + ".png",
                 renderPicture(screen.page(), 0, kCrtNormalSync, kCrtNormalRows));
        std::ofstream(base.string() + ".page", std::ios::binary)
            .write(reinterpret_cast<const char*>(screen.page().data()), kPageBytes);
    }
    const Point seed{kFreshShipX + 8, kFreshShipY + 7};
    std::vector<std::uint8_t> sea(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0);
    std::vector<Point> todo;
    if (screen.pixel(seed.x, seed.y) == 0) todo.push_back(seed);
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        if (screen.pixel(p.x, p.y) != 0) continue;
        auto& cell = sea[static_cast<std::size_t>(p.y * kScreenWidth + p.x)];
        if (cell) continue;
        cell = 1;
        todo.push_back({p.x + 1, p.y});
        todo.push_back({p.x - 1, p.y});
        todo.push_back({p.x, p.y + 1});
        todo.push_back({p.x, p.y - 1});
    }
    const int fills = in.next();
    for (int i = 1; i <= fills; ++i) {
        const FillStep f{in.next(), in.next(), in.next(), in.next()};
        const std::string what = "fill " + std::to_string(i) + " at (" + std::to_string(f.x) + "," +
                                 std::to_string(f.y) + ")";
        if (f.x < 0 || f.y < 0 || f.x >= kScreenWidth || f.y >= kScreenHeight)
            out.push_back(sectionName(s) + ": " + what + " lies off the screen");
        m.paint(f.x, f.y, f.fill, f.border);
        int leaked = 0;
        Point first{};
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (sea[static_cast<std::size_t>(y * kScreenWidth + x)] &&
                    screen.pixel(x, y) != 0) {
                    if (leaked++ == 0) first = {x, y};
                    sea[static_cast<std::size_t>(y * kScreenWidth + x)] = 0;
                }
        if (leaked > 0)
            out.push_back(sectionName(s) + ": " + what + " leaks into the open sea (" +
                          std::to_string(leaked) + " pixels, first at (" + std::to_string(first.x) +
                          "," + std::to_string(first.y) + "))");
    }
}

// ---- Where the ship can go, over its real moves and the collision probes.

struct State {
    int s, x, y, f, v;  // v indexes kSpeeds
};

struct Voyage {
    std::vector<std::uint8_t> seen;
    std::deque<State> todo;
    static std::size_t index(const State& t) {
        return static_cast<std::size_t>(
            ((((t.s - 1) * kFacings + t.f) * 3 + t.v) * kScreenHeight + t.y) * kScreenWidth + t.x);
    }
    Voyage()
        : seen(static_cast<std::size_t>(kSections * kFacings * 3 * kScreenHeight * kScreenWidth),
               0) {}
    void visit(const State& t) {
        auto& c = seen[index(t)];
        if (c) return;
        c = 1;
        todo.push_back(t);
    }
    bool was(const State& t) const { return seen[index(t)] != 0; }
};

enum class Leave { Stays, ExitLeft, ExitRight };

struct Move {
    Leave outcome;
    State to;
};

// One pass of the steering: turn and travel, then the stop control, then up or down.
Move steer(const State& t, int horizontal, int vertical, bool toggle) {
    const int v = kSpeeds[static_cast<std::size_t>(t.v)];
    State n = t;
    bool right = t.f == 0;
    if (!right || horizontal < 0) {
        right = false;
        n.x -= v;
        if (n.x < kLeftEdge) return {Leave::ExitLeft, {t.s == 1 ? 13 : t.s - 1, 280, t.y, 1, t.v}};
    }
    if (right || horizontal > 0) {
        right = true;
        n.x += v;
        if (n.x > kRightEdge) return {Leave::ExitRight, {t.s == 13 ? 1 : t.s + 1, 5, t.y, 0, t.v}};
    }
    n.f = right ? 0 : 1;
    if (toggle) n.v = kSpeeds[static_cast<std::size_t>(t.v)] == 0 ? 1 : 0;
    if (vertical > 0) n.y += 3;
    if (vertical < 0 && n.y - 3 >= kTop) n.y -= 3;
    return {Leave::Stays, n};
}

// Heights as "a-b, c" for a message.
std::string heights(std::vector<int> ys) {
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::string text;
    for (std::size_t i = 0; i < ys.size();) {
        std::size_t j = i;
        while (j + 1 < ys.size() && ys[j + 1] == ys[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(ys[i]);
        if (j > i) text += "-" + std::to_string(ys[j]);
        i = j + 1;
    }
    return text;
}

bool enemyInBox(const Point& e, int x, int y) {
    return x < e.x && e.x < x + 30 && y < e.y && e.y < y + 18;
}

}  // namespace

void checkSea(const std::filesystem::path& dataDir, Findings& out) {
    std::array<std::optional<SeaScreen>, kSections + 1> seas;
    std::optional<ShipProbes> probes;
    std::optional<GameRig> first;
    for (int s = 1; s <= kSections; ++s) {
        try {
            GameRig rig(dataDir);
            buildFreshSection(rig, s);
            if (!probes) {
                first.emplace(dataDir);
                probes = shipProbes(*first);
            }
            seas[static_cast<std::size_t>(s)] = seaScreen(rig, s, *probes);
        } catch (const RunEnded& e) {
            out.push_back(sectionName(s) + ": the builder stops: " + e.what());
            continue;
        }
        try {
            checkFillsAndPlaces(dataDir, s, out);
        } catch (const RunEnded& e) {
            out.push_back(sectionName(s) + ": " + e.what());
        }
    }
    if (!probes) return;

    Voyage voyage;
    const auto sea = [&](int s) -> const SeaScreen* {
        return seas[static_cast<std::size_t>(s)] ? &*seas[static_cast<std::size_t>(s)] : nullptr;
    };
    for (int s = 1; s <= kSections; ++s) {
        const SeaScreen* here = sea(s);
        if (!here) continue;
        if (!here->isOpen(kFreshShipX, kFreshShipY, 0))
            out.push_back(sectionName(s) + ": a fresh ship at " + place(kFreshShipX, kFreshShipY) +
                          " is not on open water");
        else
            voyage.visit({s, kFreshShipX, kFreshShipY, 0, 2});
    }
    const GameState& start = first->g.s;
    const int startX = roundCoord(start.shipX), startY = roundCoord(start.shipY);
    if (sea(start.section) && !sea(start.section)->isOpen(startX, startY, 0))
        out.push_back(sectionName(start.section) + ": the starting ship at " +
                      place(startX, startY) + " is not on open water");
    else if (sea(start.section))
        voyage.visit({start.section, startX, startY, 0, 2});

    // Coming in onto an enemy ship rams it, as long as nothing else is in the way.
    const auto rams = [&](const SeaScreen& at, const State& t) {
        if (!probes->agree(at.noEnemies, t.x, t.y, t.f)) return false;
        for (int k = 1; k <= 3; ++k)
            if (at.afloat[static_cast<std::size_t>(k)] &&
                enemyInBox(at.enemy[static_cast<std::size_t>(k)], t.x, t.y))
                return true;
        return false;
    };
    std::array<std::array<bool, 4>, kSections + 1> rammed{};
    std::map<std::pair<int, int>, std::vector<int>> badArrivals;  // (section, side) -> heights
    std::array<std::vector<int>, kSections + 1> offScreen;
    while (!voyage.todo.empty()) {
        const State t = voyage.todo.front();
        voyage.todo.pop_front();
        const SeaScreen& here = *sea(t.s);
        for (int h = -1; h <= 1; ++h)
            for (int vert = -1; vert <= 1; ++vert)
                for (const bool toggle : {false, true}) {
                    const Move mv = steer(t, h, vert, toggle);
                    if (mv.outcome != Leave::Stays) {
                        const SeaScreen* next = sea(mv.to.s);
                        if (!next) continue;
                        if (next->isOpen(mv.to.x, mv.to.y, mv.to.f))
                            voyage.visit(mv.to);
                        else if (!rams(*next, mv.to))
                            badArrivals[{t.s, mv.outcome == Leave::ExitRight ? 1 : -1}].push_back(
                                t.y);
                        continue;
                    }
                    const State& n = mv.to;
                    if (n.y + 11 >= kScreenHeight) {
                        offScreen[static_cast<std::size_t>(t.s)].push_back(n.x);
                        continue;
                    }
                    if (here.isOpen(n.x, n.y, n.f)) {
                        voyage.visit(n);
                        continue;
                    }
                    // A ram: the probes disagree because of an enemy whose corner is the
                    // first in the box, where the sea without enemies is open water.
                    if (!probes->agree(here.noEnemies, n.x, n.y, n.f)) continue;
                    for (int k = 1; k <= 3; ++k) {
                        if (!here.afloat[static_cast<std::size_t>(k)] ||
                            !enemyInBox(here.enemy[static_cast<std::size_t>(k)], n.x, n.y))
                            continue;
                        rammed[static_cast<std::size_t>(t.s)][static_cast<std::size_t>(k)] = true;
                        break;
                    }
                }
    }

    for (const auto& [where, ys] : badArrivals) {
        const int s = where.first, side = where.second;
        const int to = side > 0 ? (s == 13 ? 1 : s + 1) : (s == 1 ? 13 : s - 1);
        out.push_back(sectionName(s) + ": leaving " + (side > 0 ? "right" : "left") +
                      " at heights " + heights(ys) + " arrives on something in " + sectionName(to));
    }
    for (int s = 1; s <= kSections; ++s) {
        const SeaScreen* here = sea(s);
        if (!here) continue;
        if (!offScreen[static_cast<std::size_t>(s)].empty())
            out.push_back(sectionName(s) + ": the ship can sail down off the screen at x " +
                          heights(offScreen[static_cast<std::size_t>(s)]));
        for (int k = 1; k <= 3; ++k)
            if (here->afloat[static_cast<std::size_t>(k)] &&
                !rammed[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)])
                out.push_back(sectionName(s) + ": enemy " + std::to_string(k) + " at (" +
                              std::to_string(here->enemy[static_cast<std::size_t>(k)].x) + "," +
                              std::to_string(here->enemy[static_cast<std::size_t>(k)].y) +
                              ") cannot be rammed from open water the ship can reach");
        // Crossing: from where the ship comes in on the left, the right edge is reached.
        Voyage crossing;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int v = 0; v < 3; ++v) {
                const State in{s, 5, y, 0, v};
                if (voyage.was(in)) crossing.visit(in);
            }
        bool across = false;
        bool entered = !crossing.todo.empty();
        while (!crossing.todo.empty() && !across) {
            const State t = crossing.todo.front();
            crossing.todo.pop_front();
            for (int h = -1; h <= 1 && !across; ++h)
                for (int vert = -1; vert <= 1 && !across; ++vert)
                    for (const bool toggle : {false, true}) {
                        const Move mv = steer(t, h, vert, toggle);
                        if (mv.outcome == Leave::ExitRight) across = true;
                        if (mv.outcome == Leave::Stays && mv.to.y + 11 < kScreenHeight &&
                            here->isOpen(mv.to.x, mv.to.y, mv.to.f))
                            crossing.visit(mv.to);
                    }
        }
        if (!entered)
            out.push_back(sectionName(s) + ": the ship never comes in at the left edge");
        else if (!across)
            out.push_back(sectionName(s) +
                          ": the ship cannot sail from the left edge to the right");
    }
    // For the artist: where the ship's middle can be, drawn over each section.
    if (const char* dir = std::getenv("SEAWARD_ASSETS_REACH")) {
        for (int s = 1; s <= kSections; ++s) {
            if (!sea(s)) continue;
            Screen map = sea(s)->looks[1];
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x)
                    for (int f = 0; f < kFacings; ++f)
                        for (int v = 0; v < 3; ++v)
                            if (voyage.was({s, x, y, f, v})) map.setPixel(x + 17, y + 7, 1);
            writePng(std::filesystem::path(dir) / ("reach-" + std::to_string(s) + ".png"),
                     renderPicture(map.page(), 0, kCrtNormalSync, kCrtNormalRows));
        }
    }
    bool dive = false;
    for (int y = 0; y < kScreenHeight && !dive; ++y)
        for (int f = 0; f < kFacings; ++f)
            for (int v = 0; v < 3; ++v)
                for (int x = 139; x <= 141; ++x) dive = dive || voyage.was({13, x, y, f, v});
    if (sea(13) && !dive)
        out.push_back("section 13: the dive spot (shipX 139 to 141) cannot be reached");
}

}  // namespace seaward::assets
