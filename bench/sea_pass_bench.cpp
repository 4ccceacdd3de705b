// Headless sea passes per second of CPU, on the packed assets of the build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/common/key_script.h"
#include "frontend/headless/headless_host.h"
#include "run/run.h"
#include "sections/sections.h"
#include "startup/start_up.h"

namespace seaward {
namespace {

constexpr std::uint64_t kPassesPerRun = 4000;

const std::filesystem::path& assetDir() {
    static const std::filesystem::path dir = std::filesystem::path(SEAWARD_BINARY_DIR) / "data";
    return dir;
}

// The game may end and write its hand-over files: it plays in a copy of the assets.
class ScratchData {
  public:
    ScratchData()
        : dir_(std::filesystem::temp_directory_path() /
               ("seaward-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
            std::filesystem::copy_file(assetDir() / name, dir_ / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir_ / "DATA.TXT", std::ios::binary) << "\"BENCH\"\r\n\x1a";
    }
    ~ScratchData() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// Start-up and the first screen are set up untimed; then the sea plays until the run has
// read the keyboard kPassesPerRun times (one reading per pass) or the game is over.
void seaPasses(benchmark::State& state, const char* keyScript) {
    if (!std::filesystem::exists(assetDir() / "IMAGES.MVT") ||
        !std::filesystem::exists(assetDir() / "MORVANTE.TXT")) {
        state.SkipWithError("no packed assets in <build>/data");
        return;
    }
    const ScratchData data;
    const auto script = parseKeyScript(keyScript);
    std::uint64_t passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessHost host(script);
        MachineSettings settings;
        settings.dataDir = data.path();
        settings.mainProgram = "/bin/true";
        settings.maxKeyReads = kPassesPerRun;
        Machine m(settings, &host);
        Game g(m);
        try {
            startUp(g);
            buildSectionScreen(g);
        } catch (const RunEnded& end) {
            state.SkipWithError(end.what());
            return;
        }
        state.ResumeTiming();
        try {
            runActivities(g, Next::FrameLoop);
        } catch (const RunEnded&) {
        }
        passes += m.keyReads();
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}

// Once round the sea and home, steered clear of everything: no ship is lost.
void BM_SeaPassRoundTrip(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(SEAWARD_SOURCE_DIR) /
                     "tests/sea_scripts/round_trip.keys");
    std::ostringstream script;
    script << in.rdbuf();
    seaPasses(state, script.str().c_str());
}
BENCHMARK(BM_SeaPassRoundTrip)->Unit(benchmark::kMillisecond);

// The ship stopped at the start in section 13: bombs, eruptions and the flyer come and go.
void BM_SeaPassStoppedInSection13(benchmark::State& state) {
    seaPasses(state, "1 S\n");
}
BENCHMARK(BM_SeaPassStoppedInSection13)->Unit(benchmark::kMillisecond);

// The ship sailing right from the start, across sections, until whatever it meets.
void BM_SeaPassSailing(benchmark::State& state) {
    seaPasses(state, "");
}
BENCHMARK(BM_SeaPassSailing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace seaward
