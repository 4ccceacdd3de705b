/*
 * Times four screen operations in isolation: putting a sprite, filling an area, running a drawing
 * script and reading points. Each benchmark prepares its own Screen before the loop, and
 * DoNotOptimize keeps the compiler from dropping work whose result goes unused.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "services/screen.h"

namespace seaward {
namespace {

void BM_PutSprite33x14(benchmark::State& state) {
    Screen screen;
    screen.filledBox(0, 0, 32, 13, 3);
    screen.line(0, 13, 32, 0, 1);
    const Sprite ship = screen.getSprite(0, 0, 32, 13);
    for (auto _ : state) {
        screen.putSprite(141, 77, ship);
        benchmark::DoNotOptimize(screen.page().data());
    }
}
BENCHMARK(BM_PutSprite33x14);

void BM_PaintPlayArea(benchmark::State& state) {
    Screen screen;
    screen.line(0, 30, 319, 30, 3);
    for (auto _ : state) {
        // Painting fills the area, so it is emptied again off the clock; otherwise later rounds
        // would start on a filled area.
        state.PauseTiming();
        screen.filledBox(0, 31, 319, 199, 0);
        state.ResumeTiming();
        screen.paint(160, 120, 1, 3);
        benchmark::DoNotOptimize(screen.page().data());
    }
}
BENCHMARK(BM_PaintPlayArea);

void BM_DrawScript255(benchmark::State& state) {
    std::string script = "BM20,60 C2 ";
    const std::string piece = "R12 D7 E5 F9 L10 U4 H3 G2 M+6,-3 NR8 ";
    while (script.size() + piece.size() <= 255) script += piece;
    // The 11-character head and six pieces of 37 make 233; 22 blanks bring the script to 255.
    script.resize(255, ' ');
    Screen screen;
    for (auto _ : state) {
        screen.drawScript(script);
        benchmark::DoNotOptimize(screen.page().data());
    }
}
BENCHMARK(BM_DrawScript255);

void BM_PointColour(benchmark::State& state) {
    Screen screen;
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.pointColour(x, 100));
        x = (x + 7) % 330;  // some reads fall off the screen
    }
}
BENCHMARK(BM_PointColour);

}  // namespace
}  // namespace seaward
