#pragma once

// A started fixture game made ready for the final dive, for the dive and cavern scenarios.

#include <optional>

#include "run/run.h"
#include "sections/sections.h"
#include "services/run_end.h"
#include "startup/start_up.h"
#include "support/fixture_assets.h"

namespace seaward::test {

// Passes everything on to the recording host and keeps the page as it stands when the
// cavern's set-up hides the picture, that is, right after the diver's rise.
class CaveEntryTap : public Host {
  public:
    CaveEntryTap(HeadlessHost& inner, Machine& m, const Game& g) : inner_(inner), m_(m), g_(g) {}
    void beforeKeyRead(Machine& machine, std::uint64_t n) override {
        inner_.beforeKeyRead(machine, n);
    }
    void toneStarted(std::uint64_t at, int hz, int units) override {
        inner_.toneStarted(at, hz, units);
    }
    void speakerSilenced(std::uint64_t at) override { inner_.speakerSilenced(at); }
    void backgroundChanged(int colour, std::uint64_t at) override {
        inner_.backgroundChanged(colour, at);
    }
    void crtWritten(int reg, int value, std::uint64_t at) override {
        if (reg == 2 && value == 0 && g_.s.inCave == 1 && !atCaveEntry)
            atCaveEntry = m_.screen().page();
        inner_.crtWritten(reg, value, at);
    }
    std::optional<Page> atCaveEntry;

  private:
    HeadlessHost& inner_;
    Machine& m_;
    const Game& g_;
};

// A started game in section 13 with every enemy ship destroyed, the ship on the dive spot.
struct DiveGame {
    explicit DiveGame(std::uint64_t maxKeyReads = 5000)
        : fx(dir.path(), {}, maxKeyReads), tap(fx.host, fx.m, fx.g) {
        fx.m.setHost(&tap);
        startUp(fx.g);
        GameState& s = fx.g.s;
        for (int sec = 1; sec <= 13; ++sec)
            for (int k = 1; k <= kShipsPerSection; ++k) s.enemyDown[slot(sec, k)] = 1;
        s.killCount = 39;
        s.shipX = 140;
        s.shipY = 50;
        quietRandom();
    }

    // The volcano and the flyer stay calm through the dive: the next numbers all fail
    // both chance tests.
    void quietRandom(int draws = 480) {
        Rnd probe = fx.m.rnd();
        std::uint64_t skip = 0;
        for (int run = 0; run < draws;) {
            if (probe.next() * 10.0f < 9.8f) {
                ++run;
            } else {
                skip += static_cast<std::uint64_t>(run) + 1;
                run = 0;
            }
        }
        for (std::uint64_t i = 0; i < skip; ++i) fx.m.rnd().next();
    }

    // The game's activities from the section screen on, until the frame loop asks for the
    // next section screen.
    void playToNextScreen() {
        struct NextScreen {};
        bool built = false;
        try {
            runActivities(fx.g, Next::BuildSection, [&](Game& g) {
                if (built) throw NextScreen{};
                built = true;
                return buildSectionScreen(g);
            });
        } catch (const NextScreen&) {
        }
    }

    // The run to its end, as runGame sees it.
    RunResult playToEnd(Next next) {
        try {
            runActivities(fx.g, next);
        } catch (const RunEnded& end) {
            return {end.outcome(), end.what()};
        }
    }

    GameState& s() { return fx.g.s; }
    const SpriteSet& spr() { return fx.g.spr; }

    fixture::FixtureDir dir;
    fixture::FixtureGame fx;
    CaveEntryTap tap;
};

// Whether the sprite's lit pixels show at (x, y) of a page that is empty around it.
inline bool imageAt(const Page& page, const Sprite& sprite, int x, int y) {
    Screen screen;
    screen.page() = page;
    for (int j = 0; j < sprite.height; ++j)
        for (int i = 0; i < sprite.width; ++i)
            if (screen.pixel(x + i, y + j) != sprite.at(i, j)) return false;
    return true;
}

}  // namespace seaward::test
