/*
 * Moves a bomb down onto one enemy ship of the section and back up, and lets it fire at the
 * player's ship when the two are level. Each moving image is drawn at its new place and then drawn
 * again at its old one to remove it, so the calls must stay paired. A shot needs a bomb to start
 * but flies on without one.
 */
#include "hostiles/hostiles.h"

namespace seaward {

namespace {

constexpr float kBombTop = 34;
constexpr float kBombStep = 1.5f;

// Here i is a table index from slot(), such as 42 for ship 2 of section 4, not a ship number from
// 1 to 3.
void sinkShipUnderBomb(Game& g, std::size_t i) {
    destroyEnemyShip(g, static_cast<int>(i));
    // Zero-length tones only silence the speaker; the one-tick tone is what is heard.
    for (int f = 1000; f >= 40; f -= 10) g.m.tone(f, 0.001);
    g.m.tone(40, 1);
}

}  // namespace

void updateBomb(Game& g) {
    auto& s = g.s;
    auto& m = g.m;
    if (s.section == 10) return;
    auto down = [&](int k) { return s.enemyDown[slot(s.section, k)] == 1; };
    if (s.bombActive != 1) {
        // With no ship left here, the search below would have nothing to find.
        if (down(1) && down(2) && down(3)) return;
        if (m.random() * 10.0f < 9.8f) return;
        int k = 0;
        do {
            if (s.killCount == kEnemyShips) return;
            k = static_cast<int>(m.random() * 3.0f) + 1;
        } while (down(k));
        s.bombShip = k;
        const auto i = slot(s.section, k);
        s.bombX = s.enemyX[i] - 2;
        m.putSprite(s.bombX, kBombTop, g.spr.sprBomb);
        s.bombTargetY = s.enemyY[i];
        s.bombY = kBombTop;
        s.bombDY = kBombStep;
        s.bombActive = 1;
    }

    // A bomb started in this pass moves at once, from 34 to 35.5.
    s.bombPrevY = s.bombY;
    s.bombY = s.bombY + s.bombDY;
    // One test serves both directions. With a target of 40 the bomb sinks to 41.5, hits and turns,
    // then rises through 40 to 34; at 32.5 it is removed. The step back up returns it to a row
    // that passed this test, so each bomb hits once.
    if (s.bombY <= s.bombTargetY) {
        if (s.bombY >= kBombTop) {
            m.putSprite(s.bombX, s.bombY, g.spr.sprBomb);
            m.putSprite(s.bombX, s.bombPrevY, g.spr.sprBomb);
        } else {
            s.bombActive = 0;
            m.putSprite(s.bombX, s.bombPrevY, g.spr.sprBomb);
        }
        return;
    }
    m.putSprite(s.bombX, s.bombY, g.spr.sprBomb);
    m.putSprite(s.bombX, s.bombPrevY, g.spr.sprBomb);
    s.bombDY = -kBombStep;
    const auto i = slot(s.section, s.bombShip);
    // A ship rammed while the bomb sank is not sunk twice.
    if (s.enemyDown[i] == 1) return;
    sinkShipUnderBomb(g, i);
}

void updateEnemyFire(Game& g) {
    auto& s = g.s;
    auto& m = g.m;
    if (s.enemyShotActive != 1) {
        if (s.bombActive == 0) return;
        if (!levelWithBomb(s.shipY, s.bombY)) return;
        m.tone(1000, 1);
        s.enemyShotActive = 1;
        // The direction is fixed at launch, so the shot does not follow a ship that passes it.
        s.enemyShotDX = shotStepToward(s.shipX, s.bombX);
        s.enemyShotX = s.bombX;
        s.enemyShotY = s.bombY;
        m.putSprite(s.enemyShotX, s.enemyShotY, g.spr.sprDot);
    }

    s.enemyShotPrevX = s.enemyShotX;
    s.enemyShotX = s.enemyShotX + s.enemyShotDX;
    // The lane and whatever is drawn are tested before the ship's box: a shot whose probe
    // lands on a drawn pixel ends harmlessly, even inside the box.
    if (!shotInLane(s.enemyShotX) || m.pointColour(s.enemyShotX + 1, s.enemyShotY + 1) != 0) {
        m.putSprite(s.enemyShotPrevX, s.enemyShotY, g.spr.sprDot);
        s.enemyShotActive = 0;
        return;
    }
    if (shotHitsShip(s.shipX, s.shipY, s.enemyShotX, s.enemyShotY)) {
        m.putSprite(s.enemyShotPrevX, s.enemyShotY, g.spr.sprDot);
        s.enemyShotActive = 0;
        // This only raises the flag; no ship is taken off shipsLeft here.
        s.shipLost = 1;
        return;
    }
    m.putSprite(s.enemyShotX, s.enemyShotY, g.spr.sprDot);
    m.putSprite(s.enemyShotPrevX, s.enemyShotY, g.spr.sprDot);
}

}  // namespace seaward
