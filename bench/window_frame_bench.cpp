// What the window costs the processor: one frame drawn without a graphics card, and one
// second of the speaker. At 50 frames a second, a frame of 1 ms is 5 % of a core.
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

// The page decoded and stretched to the default window of 960x720.
void BM_WindowFrameOnProcessor(benchmark::State& state) {
    const Page page = busyPage();
    const int w = 960, h = 720;
    std::vector<Uint32> xrgb(kScreenWidth * kScreenHeight);
    std::vector<Uint32> window(static_cast<std::size_t>(w * h));
    for (auto _ : state) {
        const Picture picture = renderPicture(page, 1, 45, 100);
        for (std::size_t i = 0; i < xrgb.size(); ++i) {
            const Rgb& c = picture.pixels[i];
            xrgb[i] = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        }
        stretchNearest(xrgb.data(), kScreenWidth, kScreenHeight, window.data(), w, w, h);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_WindowFrameOnProcessor)->Unit(benchmark::kMicrosecond);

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
