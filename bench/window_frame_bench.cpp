// What the window costs the processor: a whole frame and a sea pass's few cells drawn, and
// one second of the speaker. At 60 frames a second, a frame of 1 ms is 6 % of a core.
#include <benchmark/benchmark.h>

#include <vector>

#include "frontend/common/picture.h"
#include "frontend/sdl/square_synth.h"
#include "frontend/sdl/video.h"
#include "services/speaker.h"

namespace seaward {
namespace {

Page busyPage() {
    Page page{};
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 37 + i / 80);
    return page;
}

// The page decoded and drawn whole into the default window of 1280x960.
void BM_WindowFrameOnProcessor(benchmark::State& state) {
    const Page page = busyPage();
    const int w = 1280, h = 960;
    std::vector<Uint32> window(static_cast<std::size_t>(w * h));
    const PixelTable colours{};
    const std::vector<CellRow> all(kScreenHeight, kAllCells);
    for (auto _ : state) {
        const Picture picture = renderPicture(page, 1, 45, 100);
        benchmark::DoNotOptimize(
            drawCells(picture, all, pictureRect(w, h, false), colours, {window.data(), w, w, h}));
    }
}
BENCHMARK(BM_WindowFrameOnProcessor)->Unit(benchmark::kMicrosecond);

// A sea pass as the window sees it: the ship's few cells drawn again.
void BM_WindowShipMovedOnProcessor(benchmark::State& state) {
    const Picture picture = renderPicture(busyPage(), 1, 45, 100);
    const int w = 1280, h = 960;
    std::vector<Uint32> window(static_cast<std::size_t>(w * h));
    const PixelTable colours{};
    std::vector<CellRow> ship(kScreenHeight, 0);
    for (int y = 40; y < 54; ++y) ship[static_cast<std::size_t>(y)] = CellRow{0x1F} << 18;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            drawCells(picture, ship, pictureRect(w, h, false), colours, {window.data(), w, w, h}));
    }
}
BENCHMARK(BM_WindowShipMovedOnProcessor)->Unit(benchmark::kMicrosecond);

// One second of sea passes: the ship's short tone every 48 ms.
void BM_SpeakerSecond(benchmark::State& state) {
    constexpr int kRate = 48000;
    std::vector<float> out(kRate);
    for (auto _ : state) {
        SquareSynth synth(kRate);
        for (std::uint64_t t = 0; t < 1000000; t += 48000) synth.push({t, 300, t + 3400});
        synth.render(out.data(), kRate, 0.0, 1e6 / kRate);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SpeakerSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace seaward
