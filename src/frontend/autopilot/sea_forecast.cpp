#include "frontend/autopilot/sea_forecast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>

#include "finale/finale.h"
#include "frontend/autopilot/page_pixels.h"
#include "frontend/autopilot/rehearsal.h"
#include "hostiles/hostiles.h"
#include "play/play.h"
#include "services/run_end.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
const std::array<std::string, 6> kKeys{"", "4", "6", "8", "2", "S"};
constexpr std::uint16_t kFar = 0xffff;
// How many poses each frame of the search keeps, the nearest to the goal first.
constexpr std::size_t kBeam = 700;
// How long after a ram, and with how many poses at most, the ship is seen to live on.
constexpr int kFramesAfterRam = 30;
constexpr std::size_t kAfterRamBeam = 60;
// And how many more it keeps spread over the sea.
constexpr std::size_t kSpread = 300;

int r(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void SeaForecast::foresee(const Machine& machine, const Game& g, int frames) {
    g_ = &g;
    section_ = g.s.section;
    pages_.clear();
    hazards_.clear();
    GameCopy copied(machine, g);
    Machine& copy = copied.machine;
    Game& sim = copied.game;
    GameState& s = sim.s;
    // The ship, its torpedo and the bomb's shot are taken out: the planner follows the ship
    // and any shot itself, and the autopilot never fires.
    if (s.facingLeft == 1)
        copy.putSprite(s.shipX + 3, s.shipY - 2, sim.spr.sprShipLeft);
    else
        copy.putSprite(s.shipX, s.shipY, sim.spr.sprShipRight);
    if (s.torpedoActive == 1) copy.putSprite(s.torpedoX, s.torpedoY, sim.spr.sprDot);
    if (s.enemyShotActive == 1) copy.putSprite(s.enemyShotX, s.enemyShotY, sim.spr.sprDot);
    s.torpedoActive = 0;
    s.enemyShotActive = 0;
    // Never level with the bomb, so the copy's bomb fires no shot of its own.
    s.shipY = -1000;
    for (int i = 1; i <= 7; ++i) {
        dx_[static_cast<std::size_t>(i)] = r(s.shipProbeDX[static_cast<std::size_t>(i)]);
        dy_[static_cast<std::size_t>(i)] = r(s.shipProbeDY[static_cast<std::size_t>(i)]);
    }
    pages_.reserve(static_cast<std::size_t>(frames));
    hazards_.reserve(static_cast<std::size_t>(frames));
    try {
        for (int f = 0; f < frames; ++f) {
            toggleEnemyMap(sim);
            blinkRuler(sim);
            animateEnemyShips(sim);
            updateEruption(sim);
            toggleEnemyMap(sim);
            pages_.push_back(copy.screen().page());
            const Sprite* enemyLook = &shownImage(g.spr, s.enemyFrame);
            updateBomb(sim);
            Hazards h;
            h.afterBomb = copy.screen().page();
            h.enemyLook = enemyLook;
            h.bomb = s.bombActive == 1;
            h.bombX = s.bombX;
            h.bombY = s.bombY;
            for (int k = 1; k <= 3; ++k)
                h.afloat[static_cast<std::size_t>(k)] = s.enemyDown[slot(section_, k)] != 1;
            hazards_.push_back(h);
            updateFlyer(sim);
        }
    } catch (const RunEnded&) {
        pages_.resize(hazards_.size());
    }
}

bool SeaForecast::probesClear(int f, int x, int y) const {
    const Page& page = pages_[static_cast<std::size_t>(f - 1)];
    for (std::size_t i = 1; i <= 7; ++i) {
        const int px = x + dx_[i], py = y + dy_[i];
        if (px < 0 || px >= kW || py < 0 || py >= kH) return false;
        if (pagePixel(page, px, py) != 0) return false;
    }
    return true;
}

bool SeaForecast::probesClearOnceRammed(int f, int x, int y, std::size_t enemy) const {
    const Page& page = pages_[static_cast<std::size_t>(f - 1)];
    const Hazards& h = hazards_[static_cast<std::size_t>(f - 1)];
    // The screen of frame f shows the enemy if it was afloat after the frame before.
    const bool shown = f == 1 ? g_->s.enemyDown[enemy] != 1 : afloat(f - 1, enemy);
    const int ex = r(g_->s.enemyX[enemy]);
    const int ey = r(g_->s.enemyY[enemy]);
    const Sprite& look = *h.enemyLook;
    for (std::size_t i = 1; i <= 7; ++i) {
        const int px = x + dx_[i], py = y + dy_[i];
        if (px < 0 || px >= kW || py < 0 || py >= kH) return false;
        int v = pagePixel(page, px, py);
        if (shown && px >= ex && px < ex + look.width && py >= ey && py < ey + look.height)
            v ^= look.at(px - ex, py - ey);
        if (v != 0) return false;
    }
    return true;
}

bool SeaForecast::afloat(int f, std::size_t enemy) const {
    return hazards_[static_cast<std::size_t>(f - 1)].afloat[enemy % 10];
}

bool SeaForecast::shotFlies(int f, const ShipPose& ship, Shot& shot) const {
    const Hazards& h = hazards_[static_cast<std::size_t>(f - 1)];
    const int x = ship.x, y = ship.y;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (shot.dx == 0) {
        if (!(h.bomb && levelWithBomb(fy, h.bombY))) return true;
        shot.dx = shotStepToward(fx, h.bombX);
        shot.x = h.bombX;
        shot.y = h.bombY;
    }
    shot.x += shot.dx;
    if (!shotInLane(shot.x)) {
        shot.dx = 0;
        return true;
    }
    // The shot's probe sees the ship's own image too, combined with whatever lies under it.
    const int px = r(shot.x) + 1, py = r(shot.y) + 1;
    const Sprite& image = ship.facingLeft ? g_->spr.sprShipLeft : g_->spr.sprShipRight;
    const int ix = ship.facingLeft ? x + 3 : x, iy = ship.facingLeft ? y - 2 : y;
    int seen = pagePixel(h.afterBomb, px, py);
    if (px >= ix && px < ix + image.width && py >= iy && py < iy + image.height)
        seen ^= image.at(px - ix, py - iy);
    if (seen != 0) {
        shot.dx = 0;
        return true;
    }
    return !shotHitsShip(fx, fy, shot.x, shot.y);
}

namespace {

// Frames from each place to the goal on the chart, moving 3 pixels a frame either way.
std::vector<std::uint16_t> distances(const Game& g, const SeaChart& chart, const SeaGoal& goal) {
    const GameState& s = g.s;
    std::vector<std::uint16_t> dist(static_cast<std::size_t>(kW) * kH, kFar);
    std::deque<std::pair<int, int>> queue;
    auto isGoal = [&](int x, int y) {
        switch (goal.kind) {
            case SeaGoal::Kind::Ram:
                return chart.ramsOnly(x, y, goal.enemySlot);
            case SeaGoal::Kind::AnyRam:
                for (int k = 1; k <= kShipsPerSection; ++k) {
                    const std::size_t j = slot(s.section, k);
                    if (s.enemyDown[j] != 1 && chart.ramsOnly(x, y, j)) return true;
                }
                return false;
            case SeaGoal::Kind::DiveSpot:
                return atDiveSpot(static_cast<float>(x)) && chart.open(x, y);
            case SeaGoal::Kind::ExitLeft:
                return x <= 7 && chart.open(x, y) && (!goal.exitHeight || *goal.exitHeight == y);
            case SeaGoal::Kind::ExitRight:
                return x >= 278 && chart.open(x, y) && (!goal.exitHeight || *goal.exitHeight == y);
        }
        return false;
    };
    for (int y = 31; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (SeaChart::onScreen(x, y) && isGoal(x, y)) {
                dist[static_cast<std::size_t>(y * kW + x)] = 0;
                queue.emplace_back(x, y);
            }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const std::uint16_t d = dist[static_cast<std::size_t>(y * kW + x)];
        for (int dy = -3; dy <= 3; dy += 3)
            for (int dx = -3; dx <= 3; dx += 3) {
                const int nx = x + dx, ny = y + dy;
                if (!SeaChart::onScreen(nx, ny)) continue;
                auto& n = dist[static_cast<std::size_t>(ny * kW + nx)];
                if (n != kFar || !chart.open(nx, ny)) continue;
                n = static_cast<std::uint16_t>(d + 1);
                queue.emplace_back(nx, ny);
            }
    }
    return dist;
}

struct Node {
    ShipPose pose;
    SeaForecast::Shot shot;
    std::int32_t parent;
    std::uint8_t key;
    std::uint16_t h;
};

std::size_t poseIndex(const ShipPose& p) {
    const std::size_t speed = p.speed == 0 ? 0 : p.speed == 2 ? 1 : 2;
    return ((static_cast<std::size_t>(p.y) * kW + static_cast<std::size_t>(p.x)) * 2 +
            (p.facingLeft ? 1 : 0)) *
               3 +
           speed;
}

}  // namespace

std::optional<TimedPlan> planSeaInTime(const Game& g, const SeaChart& chart,
                                       const SeaForecast& forecast, const ShipPose& from,
                                       const SeaGoal& goal) {
    const GameState& s = g.s;
    if (!SeaChart::onScreen(from.x, from.y)) return std::nullopt;
    const std::vector<std::uint16_t> dist = distances(g, chart, goal);
    auto h = [&](const ShipPose& p) { return dist[static_cast<std::size_t>(p.y * kW + p.x)]; };
    // After the ram the ship must have somewhere to go in the next frame.
    // After the ram the ship must have somewhere to go for the next frames, clear of
    // everything but the rammed enemy and of the bomb's shots.
    // A ram is only worth it where the ship can live on after it, for a while, clear of
    // everything but the rammed enemy and of the bomb's shots.
    struct Alive {
        ShipPose pose;
        SeaForecast::Shot shot;
    };
    static thread_local std::vector<std::uint32_t> afterRamSeen;
    static thread_local std::uint32_t afterRamStamp = 0;
    if (afterRamSeen.empty()) afterRamSeen.assign(static_cast<std::size_t>(kW) * kH * 6, 0);
    auto wayOn = [&](int f, const ShipPose& p, const SeaForecast::Shot& shot, std::size_t j) {
        std::vector<Alive> alive{{p, shot}};
        for (int t = f + 1; t <= std::min(f + kFramesAfterRam, forecast.frames()); ++t) {
            if (++afterRamStamp == 0) {
                std::fill(afterRamSeen.begin(), afterRamSeen.end(), 0);
                afterRamStamp = 1;
            }
            std::vector<Alive> next;
            for (const Alive& a : alive) {
                for (const auto& key : kKeys) {
                    int exit = 0;
                    const auto to = stepPose(a.pose, key, &exit);
                    if (!to || !SeaChart::onScreen(to->x, to->y)) continue;
                    auto& seen = afterRamSeen[poseIndex(*to)];
                    if (seen == afterRamStamp) continue;
                    seen = afterRamStamp;
                    SeaForecast::Shot nextShot = a.shot;
                    if (!forecast.probesClearOnceRammed(t, to->x, to->y, j) ||
                        !forecast.shotFlies(t, *to, nextShot))
                        continue;
                    next.push_back({*to, nextShot});
                    if (next.size() >= kAfterRamBeam) break;
                }
                if (next.size() >= kAfterRamBeam) break;
            }
            if (next.empty()) return false;
            alive = std::move(next);
        }
        return true;
    };
    auto rams = [&](int f, const ShipPose& p, const SeaForecast::Shot& shot) {
        if (forecast.probesClear(f, p.x, p.y)) return false;
        for (int k = 1; k <= kShipsPerSection; ++k) {
            const std::size_t j = slot(s.section, k);
            if (goal.kind == SeaGoal::Kind::Ram && j != goal.enemySlot) continue;
            if (forecast.afloat(f, j) && chart.ramsOnly(p.x, p.y, j) && wayOn(f, p, shot, j))
                return true;
        }
        return false;
    };
    const bool ramming = goal.kind == SeaGoal::Kind::Ram || goal.kind == SeaGoal::Kind::AnyRam;

    SeaForecast::Shot shot;
    if (s.enemyShotActive == 1) {
        shot.x = s.enemyShotX;
        shot.y = s.enemyShotY;
        shot.dx = s.enemyShotDX > 0 ? kShotStep : -kShotStep;
    }
    std::vector<std::vector<Node>> layers(1, std::vector<Node>{{from, shot, -1, 0, h(from)}});
    // Marks of the poses seen, frame by frame, kept from search to search.
    static thread_local std::vector<std::uint32_t> seenAt;
    static thread_local std::uint32_t stampBase = 0;
    if (seenAt.empty() || stampBase > 0xf0000000u) {
        seenAt.assign(static_cast<std::size_t>(kW) * kH * 6, 0);
        stampBase = 0;
    }
    const std::uint32_t base = stampBase;
    stampBase += static_cast<std::uint32_t>(forecast.frames()) + 1;
    std::vector<std::uint32_t> cellAt(static_cast<std::size_t>(kH / 6 + 1) * (kW / 6) * 2, 0);
    auto unwind = [&](std::size_t layer, std::int32_t index, std::optional<std::uint8_t> last) {
        return unwindKeys(layers, kKeys, layer, index, last);
    };
    for (int f = 1; f <= forecast.frames(); ++f) {
        std::vector<Node> next;
        const auto& layer = layers.back();
        for (std::size_t n = 0; n < layer.size(); ++n) {
            for (std::uint8_t k = 0; k < kKeys.size(); ++k) {
                int exit = 0;
                const auto to = stepPose(layer[n].pose, kKeys[k], &exit);
                if (!to) {
                    const bool wanted = (exit < 0 && goal.kind == SeaGoal::Kind::ExitLeft) ||
                                        (exit > 0 && goal.kind == SeaGoal::Kind::ExitRight);
                    if (wanted && (!goal.exitHeight || *goal.exitHeight == layer[n].pose.y))
                        return TimedPlan{unwind(layers.size() - 1, static_cast<std::int32_t>(n), k),
                                         true};
                    continue;
                }
                if (!SeaChart::onScreen(to->x, to->y)) continue;
                auto& seen = seenAt[poseIndex(*to)];
                if (seen == base + static_cast<std::uint32_t>(f)) continue;
                seen = base + static_cast<std::uint32_t>(f);
                SeaForecast::Shot nextShot = layer[n].shot;
                if (!forecast.shotFlies(f, *to, nextShot)) continue;
                if (ramming && rams(f, *to, nextShot)) {
                    layers.push_back({{*to, nextShot, static_cast<std::int32_t>(n), k, 0}});
                    return TimedPlan{unwind(layers.size() - 1, 0, std::nullopt), true};
                }
                if (!forecast.probesClear(f, to->x, to->y)) continue;
                if (goal.kind == SeaGoal::Kind::DiveSpot && atDiveSpot(static_cast<float>(to->x))) {
                    layers.push_back({{*to, nextShot, static_cast<std::int32_t>(n), k, 0}});
                    return TimedPlan{unwind(layers.size() - 1, 0, std::nullopt), true};
                }
                next.push_back({*to, nextShot, static_cast<std::int32_t>(n), k, h(*to)});
            }
        }
        if (next.empty()) break;
        // The poses nearest the goal, and besides them one pose for each small patch of sea
        // (moving or stopped), so that the beam keeps ways out all over the screen.
        if (next.size() > kBeam) {
            std::nth_element(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(kBeam),
                             next.end(), [](const Node& a, const Node& b) { return a.h < b.h; });
            std::size_t kept = kBeam;
            for (std::size_t i = kBeam; i < next.size() && kept < kBeam + kSpread; ++i) {
                const ShipPose& p = next[i].pose;
                const std::size_t cell = (static_cast<std::size_t>(p.y / 6) * (kW / 6) +
                                          static_cast<std::size_t>(p.x / 6)) *
                                             2 +
                                         (p.speed == 0 ? 1 : 0);
                if (cellAt[cell] == static_cast<std::uint32_t>(f)) continue;
                cellAt[cell] = static_cast<std::uint32_t>(f);
                next[kept++] = next[i];
            }
            next.resize(kept);
        }
        layers.push_back(std::move(next));
    }
    if (layers.size() < 2) return std::nullopt;
    const auto& last = layers.back();
    std::size_t best = 0;
    for (std::size_t i = 1; i < last.size(); ++i)
        if (last[i].h < last[best].h) best = i;
    return TimedPlan{unwind(layers.size() - 1, static_cast<std::int32_t>(best), std::nullopt),
                     false};
}

}  // namespace seaward
