// Kills the game with SIGKILL at random moments of its hand-over, again and again, and
// checks what each kill leaves in the data folder: DATA.TXT and CHK.GME wholly the previous
// game's or wholly this one's (DATA.TXT may be in place before CHK.GME, never after), and
// at most one temporary per file.
//
//   hand_over_kill SEAWARD DATA_DIR KILLS [WORKERS]
//
// DATA_DIR holds the packed IMAGES.MVT and MORVANTE.TXT. Each game quits at its first
// reading; a kill is aimed at the stretch from the game opening DATA.TXT to the end of the
// main program, measured first on games left alone, as many at once as are killed at once,
// and narrowed while too few kills land before the main program. Exit
// status 0 when every kill left a whole pair, 1 otherwise, 77 when the data is missing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "folder_events.h"
#include "kill_aim.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kOldData = "\"KILL TEST\"\r\n 4711          9             9 \r\n\x1a";
const std::string kCheck = " 1 \r\n\x1a";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Tally {
    long kills = 0, during = 0, old = 0, ahead = 0, fresh = 0, bad = 0;
    int mostTemporaries = 0;
    std::string firstBad;
};

class Worker {
  public:
    Worker(const fs::path& game, const fs::path& data, int index)
        : game_(game), aim_(static_cast<unsigned>(index) * 7919u + 17u) {
        dir_ = fs::temp_directory_path() /
               ("seaward-kill-" + std::to_string(::getpid()) + "-" + std::to_string(index));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* f : {"IMAGES.MVT", "MORVANTE.TXT"}) fs::copy_file(data / f, dir_ / f);
        std::ofstream(dir_ / "keys.txt") << "1 Q\n";
        events_ = std::make_unique<FolderEvents>(dir_, IN_OPEN | IN_MOVED_TO);
    }
    ~Worker() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A game left alone: how long its hand-over takes (to the end of the main program, which
    // is quick), and what it leaves.
    bool calibrate(std::chrono::nanoseconds& longest, std::string& newData) {
        reset();
        const pid_t pid = spawn();
        Clock::time_point opened;
        const bool seen = events_->waitFor("DATA.TXT", IN_OPEN, opened);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const Clock::time_point ended = Clock::now();
        if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        newData = slurp(dir_ / "DATA.TXT");
        longest = std::max(longest, std::chrono::nanoseconds(ended - opened));
        return slurp(dir_ / "CHK.GME") == kCheck && newData != kOldData;
    }

    void killOnce(std::chrono::nanoseconds window, const std::string& newData, Tally& tally) {
        reset();
        const pid_t pid = spawn();
        Clock::time_point opened;
        if (!events_->waitFor("DATA.TXT", IN_OPEN, opened)) opened = Clock::now();
        // About three kills in four land while the game runs: a loaded machine stretches the
        // main program's part most.
        aim_.waitFrom(opened, window);
        // Still the game, not yet the main program that took its place.
        const std::string comm = slurp("/proc/" + std::to_string(pid) + "/comm");
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool inTime = killed && comm.rfind("seaward", 0) == 0;
        aim_.landed(inTime, window);
        if (!killed) return;
        ++tally.kills;
        if (inTime) ++tally.during;
        judge(newData, tally);
    }

  private:
    void reset() {
        std::ofstream(dir_ / "DATA.TXT", std::ios::binary | std::ios::trunc) << kOldData;
        fs::remove(dir_ / "CHK.GME");
        events_->clear();
    }

    pid_t spawn() {
        const std::string dir = dir_.string(), keys = (dir_ / "keys.txt").string();
        return spawnQuietly({game_.string(), "--headless", "--data-dir", dir, "--keys", keys,
                             "--main-program", "/bin/true"},
                            "", environ);
    }

    void judge(const std::string& newData, Tally& tally) {
        const std::string data = slurp(dir_ / "DATA.TXT");
        const bool check = fs::exists(dir_ / "CHK.GME");
        const std::string checkBytes = check ? slurp(dir_ / "CHK.GME") : "";
        int temporaries = 0, strays = 0;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".DATA.TXT.seaward-tmp.", 0) == 0 ||
                name.rfind(".CHK.GME.seaward-tmp.", 0) == 0) {
                ++temporaries;
            } else if (name != "IMAGES.MVT" && name != "MORVANTE.TXT" && name != "keys.txt" &&
                       name != "DATA.TXT" && name != "CHK.GME" && name != ".seaward.lock") {
                ++strays;
            }
        }
        tally.mostTemporaries = std::max(tally.mostTemporaries, temporaries);
        std::string wrong;
        if (data == kOldData && !check) {
            ++tally.old;
        } else if (data == newData && check && checkBytes == kCheck) {
            ++tally.fresh;
        } else if (data == newData && !check) {
            ++tally.ahead;
        } else {
            wrong = "a mixed or partial pair";
        }
        if (strays > 0) wrong += " a stray file";
        if (!wrong.empty()) {
            ++tally.bad;
            if (tally.firstBad.empty()) tally.firstBad = wrong + " in " + dir_.string();
        }
    }

    fs::path game_, dir_;
    std::unique_ptr<FolderEvents> events_;
    KillAim aim_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: hand_over_kill SEAWARD DATA_DIR KILLS [WORKERS]\n";
        return 2;
    }
    const fs::path game = argv[1], data = argv[2];
    const long wanted = std::stol(argv[3]);
    const int workers = argc > 4 ? std::stoi(argv[4]) : 4;
    if (!fs::exists(data / "IMAGES.MVT") || !fs::exists(data / "MORVANTE.TXT")) {
        std::cerr << "hand_over_kill: no packed data in " << data << "\n";
        return 77;
    }
    std::vector<std::unique_ptr<Worker>> pool;
    for (int t = 0; t < workers; ++t) pool.push_back(std::make_unique<Worker>(game, data, t));

    // Games left alone, as many at once as will be killed at once: the disk is as busy.
    std::chrono::nanoseconds window{0};
    std::string newData;
    std::mutex mutex;
    bool handedOver = true;
    inParallel<Worker>(pool, [&](Worker& w) {
        for (int i = 0; i < 10; ++i) {
            std::chrono::nanoseconds longest{0};
            std::string written;
            const bool ok = w.calibrate(longest, written);
            std::lock_guard lock(mutex);
            handedOver = handedOver && ok;
            window = std::max(window, longest);
            newData = written;
        }
    });
    if (!handedOver) {
        std::cerr << "hand_over_kill: a game left alone did not hand over\n";
        return 1;
    }
    window = window * 5 / 4;

    Tally total;
    std::atomic<long> during{0};
    inParallel<Worker>(pool, [&](Worker& w) {
        for (long tries = 0; during < wanted && tries < 4 * wanted; ++tries) {
            Tally one;
            w.killOnce(window, newData, one);
            during += one.during;
            std::lock_guard lock(mutex);
            total.kills += one.kills;
            total.during += one.during;
            total.old += one.old;
            total.ahead += one.ahead;
            total.fresh += one.fresh;
            total.bad += one.bad;
            total.mostTemporaries = std::max(total.mostTemporaries, one.mostTemporaries);
            if (total.firstBad.empty()) total.firstBad = one.firstBad;
        }
    });

    std::cout << "hand-over kills: " << total.kills << " (" << total.during
              << " while the game still ran), window "
              << std::chrono::duration_cast<std::chrono::microseconds>(window).count()
              << " us; left: old pair " << total.old << ", DATA.TXT ahead " << total.ahead
              << ", new pair " << total.fresh << ", mixed or partial " << total.bad
              << "; temporaries left at most " << total.mostTemporaries << "\n";
    if (total.bad > 0) std::cout << "first: " << total.firstBad << "\n";
    return total.bad == 0 && total.during >= wanted ? 0 : 1;
}
