/*
 * Plays the sea some frames ahead on a private copy of the game, with the ship taken out, and
 * answers whether a ship at a given place would touch anything or be shot. foresee prepares the
 * copy and must come first. Frames are then played when reaches or framesAhead asks for them, and
 * each one stored leaves a page and its hazards. The queries index those stores with f - 1, frame
 * 1 being the first, so reaches(f) must have returned true before they are asked about frame f.
 */
#include "frontend/autopilot/sea_forecast.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frontend/autopilot/page_pixels.h"
#include "frontend/autopilot/rehearsal.h"
#include "hostiles/hostiles.h"
#include "play/play.h"
#include "services/run_end.h"

namespace seaward {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

// Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3, where a plain
// cast would cut both towards zero.
int r(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void SeaForecast::foresee(const Machine& machine, const Game& g, int frames) {
    // The real game is kept by pointer and read again by later queries (sprites, enemy positions,
    // who was afloat at the start), so it must outlive the forecast and not move on while the
    // forecast is in use.
    g_ = &g;
    section_ = g.s.section;
    pages_.clear();
    hazards_.clear();
    afterBomb_.clear();
    planned_ = frames;
    copy_ = std::make_unique<GameCopy>(machine, g);
    Machine& copy = copy_->machine;
    Game& sim = copy_->game;
    GameState& s = sim.s;
    // The ship, its torpedo and the bomb's shot are taken out: the planner follows the ship
    // and any shot itself, and the autopilot never fires.
    if (s.facingLeft == 1)
        copy.putSprite(s.shipX + kShipLeftImageDX, s.shipY + kShipLeftImageDY, sim.spr.sprShipLeft);
    else
        copy.putSprite(s.shipX, s.shipY, sim.spr.sprShipRight);
    // Drawing an image again where it stands erases it, as putSprite combines colours by exclusive
    // or: 2 over 2 leaves 0. This has to happen while the state still holds the drawn positions.
    if (s.torpedoActive == 1) copy.putSprite(s.torpedoX, s.torpedoY, sim.spr.sprDot);
    if (s.enemyShotActive == 1) copy.putSprite(s.enemyShotX, s.enemyShotY, sim.spr.sprDot);
    s.torpedoActive = 0;
    s.enemyShotActive = 0;
    // Never level with the bomb, so the copy's bomb fires no shot of its own.
    s.shipY = -1000;
    for (std::size_t i = 1; i <= 7; ++i) {
        dx_[i] = r(s.shipProbeDX[i]);
        dy_[i] = r(s.shipProbeDY[i]);
    }
    // The rows of whole places work for probes less than a word away.
    probesNear_ = true;
    for (std::size_t i = 1; i <= 7; ++i) probesNear_ = probesNear_ && std::abs(dx_[i]) < 64;
    // Nothing grows while a search holds rows of it.
    const auto most = static_cast<std::size_t>(std::max(frames, 0));
    pages_.reserve(most);
    hazards_.reserve(most);
    afterBomb_.reserve(most);
    if (drawn_.size() < most) drawn_.resize(most);
    if (clear_.size() < most) clear_.resize(most);
    // The row buffers keep their old contents from one forecast to the next; clearing these flags
    // is what makes stale rows be built afresh.
    drawnRowMade_.assign(most * kH, 0);
    clearRowMade_.assign(most * kH, 0);
}

// Plays on until frame f is stored, the planned number is reached or the copy is gone because its
// run ended. In the last two cases a later f gives false.
bool SeaForecast::reaches(int f) const {
    while (copy_ && frames() < f && frames() < planned_) playFrame();
    return f <= frames();
}

int SeaForecast::framesAhead() const {
    reaches(planned_);
    return frames();
}

void SeaForecast::playFrame() const {
    Machine& copy = copy_->machine;
    Game& sim = copy_->game;
    GameState& s = sim.s;
    try {
        toggleEnemyMap(sim);
        blinkRuler(sim);
        animateEnemyShips(sim);
        updateEruption(sim);
        toggleEnemyMap(sim);
        // The page is taken before the bomb moves; probes of the ship are tested against this one,
        // the shot against the page after the bomb's step.
        pages_.push_back(copy.screen().page());
        const Sprite* enemyLook = &shownImage(g_->spr, s.enemyFrame);
        const bool bombBefore = s.bombActive == 1;
        updateBomb(sim);
        Hazards& h = hazards_.emplace_back();
        // With no bomb before or after, the bomb's step draws nothing: the screen is the same.
        if (bombBefore || s.bombActive == 1) {
            // An index into the pages kept for bomb frames: if frame 3 is the first with a bomb,
            // it gets 0. shotFlies reads a negative index as no such page.
            h.afterBomb = static_cast<int>(afterBomb_.size());
            afterBomb_.push_back(copy.screen().page());
        }
        h.enemyLook = enemyLook;
        h.bomb = s.bombActive == 1;
        h.bombX = s.bombX;
        h.bombY = s.bombY;
        for (int k = 1; k <= kShipsPerSection; ++k)
            h.afloat[static_cast<std::size_t>(k)] = s.enemyDown[slot(section_, k)] != 1;
        updateFlyer(sim);
    } catch (const RunEnded&) {
        // If the run ended after the page was stored but before its hazards were, that page is
        // dropped, so both lists stay the same length. Letting the copy go stops further play.
        pages_.resize(hazards_.size());
        copy_.reset();
    }
}

const std::uint64_t* SeaForecast::drawnRowAt(int f, int y) const {
    const auto i = static_cast<std::size_t>(f - 1);
    std::uint8_t& made = drawnRowMade_[i * kH + static_cast<std::size_t>(y)];
    if (!made) {
        drawnRow(pages_[i], y, drawn_[i]);
        made = 1;
    }
    return &drawn_[i][static_cast<std::size_t>(y * kDrawnRowWords)];
}

const std::uint64_t* SeaForecast::clearRowAt(int f, int y) const {
    const auto i = static_cast<std::size_t>(f - 1);
    std::uint64_t* clear = &clear_[i][static_cast<std::size_t>(y * kDrawnRowWords)];
    std::uint8_t& made = clearRowMade_[i * kH + static_cast<std::size_t>(y)];
    if (made) return clear;
    made = 1;
    probesClearRow(
        dx_, dy_, y, [&](int py) { return drawnRowAt(f, py); }, clear);
    return clear;
}

bool SeaForecast::probesClear(int f, int x, int y) const {
    // The ready-made rows cover places on the screen and probes under 64 pixels across; otherwise
    // the probes are tested one by one, and one off the screen counts as a hit.
    if (x < 0 || x >= kW || y < 0 || y >= kH || !probesNear_) {
        for (std::size_t i = 1; i <= 7; ++i) {
            const int px = x + dx_[i], py = y + dy_[i];
            if (px < 0 || px >= kW || py < 0 || py >= kH) return false;
            if ((drawnRowAt(f, py)[px / 64] >> (px % 64)) & 1) return false;
        }
        return true;
    }
    // For x = 130 this reads word 2, bit 2.
    return (clearRowAt(f, y)[x / 64] >> (x % 64)) & 1;
}

// Like probesClear, but with one enemy's image taken out of the page by exclusive or, which leaves
// what lies beneath: a pixel showing 2 under an enemy colour of 3 was 1, and still blocks.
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
    // The flags are held by place within the section foresee began in, so enemy 23 reads flag 3.
    return hazards_[static_cast<std::size_t>(f - 1)].afloat[enemy % 10];
}

// Moves the bomb's shot one frame and returns false when it hits the ship. True means the ship is
// spared, not that the shot is still flying: dx = 0 marks no shot. The caller carries shot from
// frame to frame, so frames must be asked in order along one path.
bool SeaForecast::shotFlies(int f, const ShipPose& ship, Shot& shot) const {
    const Hazards& h = hazards_[static_cast<std::size_t>(f - 1)];
    const int x = ship.x, y = ship.y;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (shot.dx == 0) {
        if (!(h.bomb && levelWithBomb(fy, h.bombY))) return true;
        // A new shot starts at the bomb and takes its first step in this same frame.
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
    const int ix = ship.facingLeft ? x + kShipLeftImageDX : x;
    const int iy = ship.facingLeft ? y + kShipLeftImageDY : y;
    const auto frame = static_cast<std::size_t>(f - 1);
    const Page& afterBomb =
        h.afterBomb < 0 ? pages_[frame] : afterBomb_[static_cast<std::size_t>(h.afterBomb)];
    int seen = pagePixel(afterBomb, px, py);
    if (px >= ix && px < ix + image.width && py >= iy && py < iy + image.height)
        seen ^= image.at(px - ix, py - iy);
    // Anything drawn stops the shot before the hit test is reached. Ship colour 2 over a page
    // colour of 2 gives 0, so there the shot goes on to that test.
    if (seen != 0) {
        shot.dx = 0;
        return true;
    }
    return !shotHitsShip(fx, fy, shot.x, shot.y);
}

}  // namespace seaward
