// The game program itself, as a replay check or a demo runs it: CPU time of the whole
// process (start included) from its resource use, so the machine's other load does not count.
//   build/release/bench/seaward_bench --benchmark_filter=Program --benchmark_repetitions=7
// The long script is bench/data/seven-campaigns.keys: seven whole campaigns the autopilot
// played and recorded on tests/data/golden-assets, 20,348 readings.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace seaward {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = SEAWARD_SOURCE_DIR;
const fs::path kGame = fs::path(SEAWARD_BINARY_DIR) / "seaward";

// A copy of the golden assets, so nothing a run writes lands in the source tree. It holds no
// DATA.TXT: the hand-over at a campaign's end stops there, without starting a program.
class Assets {
  public:
    Assets() : dir_(fs::temp_directory_path() / ("seaward-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
            fs::copy_file(kSource / "tests/data/golden-assets" / name, dir_ / name,
                          fs::copy_options::overwrite_existing);
    }
    ~Assets() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& path() const { return dir_; }

  private:
    fs::path dir_;
};

struct Ran {
    double cpuSeconds = 0;
    long keyReads = 0;
    bool ok = false;
};

// Runs the game with args, its output thrown away, and reads its keyReads from --state;
// a run of one reading writes no state file, which would cost it a third more.
Ran runGame(const Assets& assets, std::vector<std::string> args, bool oneReading) {
    const fs::path state = assets.path() / "state.json";
    args.insert(args.begin(), {kGame.string(), "--headless", "--data-dir", assets.path().string()});
    if (!oneReading) args.insert(args.end(), {"--state", state.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Spawned rather than forked, so the child's time holds none of copying this process.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage use{};
    Ran ran;
    if (::wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status)) return ran;
    ran.cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                     static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    if (oneReading) {
        ran.keyReads = 1;
        ran.ok = WEXITSTATUS(status) == 0;
        return ran;
    }
    std::ifstream in(state);
    std::stringstream json;
    json << in.rdbuf();
    const std::string text = json.str();
    const auto at = text.find("\"keyReads\":");
    if (at == std::string::npos) return ran;
    ran.keyReads = std::stol(text.substr(at + 11));
    ran.ok = WEXITSTATUS(status) <= 1;
    return ran;
}

// Each iteration is one run; its time is the run's CPU time.
void program(benchmark::State& state, const std::vector<std::string>& args,
             bool oneReading = false) {
    if (!fs::exists(kGame)) {
        state.SkipWithError("seaward is not built");
        return;
    }
    const Assets assets;
    double cpu = 0;
    long reads = 0;
    for (auto _ : state) {
        const Ran ran = runGame(assets, args, oneReading);
        if (!ran.ok) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        state.SetIterationTime(ran.cpuSeconds);
        cpu += ran.cpuSeconds;
        reads += ran.keyReads;
    }
    state.counters["readings"] =
        static_cast<double>(reads) / static_cast<double>(state.iterations());
    state.counters["readings/CPU-s"] = cpu > 0 ? static_cast<double>(reads) / cpu : 0;
}

// The whole program to its first reading: loading, start-up and the first section.
void BM_ProgramStart(benchmark::State& state) {
    program(state, {"--max-reads", "1"}, true);
}
BENCHMARK(BM_ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProgramLongScript(benchmark::State& state) {
    program(state, {"--keys", (kSource / "bench/data/seven-campaigns.keys").string()});
}
BENCHMARK(BM_ProgramLongScript)->UseManualTime()->Unit(benchmark::kMillisecond);

// The autopilot playing campaigns: its search, then the same game.
void BM_ProgramAutopilot(benchmark::State& state) {
    program(state, {"--autopilot", "--campaigns", std::to_string(state.range(0))});
}
BENCHMARK(BM_ProgramAutopilot)
    ->Arg(1)
    ->Arg(7)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace seaward
