#pragma once

// A machine with hand-made sprites and the game's own tables and starting state, so the
// steps of the hazards and the cavern can be played one by one without the data files.

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/headless/headless_host.h"
#include "game/game.h"
#include "startup/level_tables.h"
#include "startup/start_up.h"

namespace seaward::test {

// Rows of digits, '.' for colour 0.
inline Sprite spriteOf(std::initializer_list<const char*> rows) {
    Sprite s;
    for (const char* row : rows) {
        const std::string r(row);
        s.width = static_cast<int>(r.size());
        for (char c : r) s.pixels.push_back(static_cast<std::uint8_t>(c == '.' ? 0 : c - '0'));
        ++s.height;
    }
    return s;
}

inline Sprite filledSprite(int width, int height, int colour) {
    Sprite s;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<std::size_t>(width * height), static_cast<std::uint8_t>(colour));
    return s;
}

// The diver shows each probe colour at its probe point when drawn on colour 0.
inline Sprite diverSprite() {
    Sprite s = filledSprite(20, 16, 0);
    auto set = [&](int x, int y, int c) {
        s.pixels[static_cast<std::size_t>(y * 20 + x)] = static_cast<std::uint8_t>(c);
    };
    for (int y = 3; y <= 11; ++y)
        for (int x = 7; x <= 11; ++x) set(x, y, 1);
    set(9, 1, 2);
    set(0, 15, 3);
    set(19, 15, 3);
    return s;
}

struct HazardScene {
    HeadlessHost host;
    Machine m;
    Game g{m};

    HazardScene(const HazardScene&) = delete;
    HazardScene& operator=(const HazardScene&) = delete;
    explicit HazardScene(std::vector<ScriptEvent> script = {}, MachineSettings settings = {})
        : host(std::move(script)), m(std::move(settings), &host) {
        SpriteSet& p = g.spr;
        p.sprDot = spriteOf({".3.", "333", ".3."});
        p.sprSpark = spriteOf({"2.2", ".2.", "2.2"});
        p.sprFlyerA = filledSprite(9, 9, 1);
        p.sprFlyerB = filledSprite(9, 9, 2);
        p.sprFlyerC = filledSprite(9, 9, 3);
        p.sprBomb = filledSprite(11, 11, 2);
        p.sprEnemyB = filledSprite(10, 13, 1);
        p.sprShipRight = filledSprite(33, 12, 1);
        p.sprShipLeft = filledSprite(33, 14, 1);
        p.sprDiver = diverSprite();
        p.sprTarget = filledSprite(51, 6, 3);

        // The game's own tables and starting state.
        loadLevelTables(g);
        buildSinePath(g);
        setStartingState(g.s);
        GameState& s = g.s;
        s.joyLeftLimit = 50, s.joyRightLimit = 150, s.joyUpLimit = 50, s.joyDownLimit = 150;
    }

    // The next random number, without drawing it.
    float peekRandom() {
        Rnd copy = m.rnd();
        return copy.next();
    }
    // Draws numbers until the next one passes a chance test of the given threshold.
    void advanceRandomTo(float threshold) {
        while (peekRandom() * 10.0f < threshold) m.rnd().next();
    }
    void advanceRandomPast(float threshold) {
        while (!(peekRandom() * 10.0f < threshold)) m.rnd().next();
    }

    int pixel(int x, int y) const { return m.screen().pixel(x, y); }
    Page page() const { return m.screen().page(); }
    std::vector<int> toneFrequencies() const {
        std::vector<int> out;
        for (const ToneRecord& t : host.tones) out.push_back(t.frequencyHz);
        return out;
    }
};

}  // namespace seaward::test
