// Kills seaward-result with SIGKILL at random moments while it counts a game, again and
// again, and checks after every kill and after the next look that follows it: SCORES.TXT is
// always whole, and every game is in it exactly once, none lost, none twice.
//
//   result_kill SEAWARD_RESULT KILLS [WORKERS]
//
// Each game leaves DATA.TXT with a score of its own and a new CHK.GME; a kill is aimed at the
// stretch from the program opening DATA.TXT to its end, measured first on runs left alone.
// Exit status 0 when every kill left whole, once-counted scores, 1 otherwise.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "folder_events.h"
#include "frontend/common/best_scores.h"
#include "kill_aim.h"
#include "support/temp_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Tally {
    long kills = 0, countedBeforeKill = 0, countedAfter = 0, bad = 0;
    std::string firstBad;
};

class Worker {
  public:
    Worker(const fs::path& program, int index)
        : program_(program), aim_(static_cast<unsigned>(index) * 7919u + 29u) {
        dir_ = fs::temp_directory_path() /
               ("seaward-result-kill-" + std::to_string(::getpid()) + "-" + std::to_string(index));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        events_ = std::make_unique<FolderEvents>(dir_, IN_OPEN);
    }
    ~Worker() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    bool calibrate(std::chrono::nanoseconds& longest) {
        endGame();
        const pid_t pid = spawn();
        Clock::time_point opened;
        const bool seen = events_->waitFor("DATA.TXT", IN_OPEN, opened);
        int status = 0;
        ::waitpid(pid, &status, 0);
        longest = std::max(longest, std::chrono::nanoseconds(Clock::now() - opened));
        return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0 && check(games_, "");
    }

    void killOnce(std::chrono::nanoseconds window, Tally& tally) {
        endGame();
        const pid_t pid = spawn();
        Clock::time_point opened;
        if (!events_->waitFor("DATA.TXT", IN_OPEN, opened)) opened = Clock::now();
        // A run that ended before its kill came too late.
        aim_.waitFrom(opened, window);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        aim_.landed(WIFSIGNALED(status), window);
        if (!WIFSIGNALED(status)) {
            // It ended first: counted, as a run left alone.
            judge(check(games_, "a run that ended before its kill"), tally);
            return;
        }
        ++tally.kills;
        // Whole and either without this game or with it once.
        const bool counted = check(games_, "");
        if (counted) {
            ++tally.countedBeforeKill;
        } else if (!check(games_ - 1, "")) {
            judge(check(games_ - 1, "after a kill"), tally);
            return;
        }
        // The next look counts what the kill left uncounted, and nothing twice.
        const pid_t again = spawn();
        ::waitpid(again, &status, 0);
        if (!counted) ++tally.countedAfter;
        judge(WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                  check(games_, "after the next look") && !fs::exists(dir_ / "CHK.GME"),
              tally);
    }

  private:
    // What a game leaves: its own score in DATA.TXT, then a new CHK.GME.
    void endGame() {
        ++games_;
        std::ofstream(dir_ / "DATA.TXT", std::ios::binary | std::ios::trunc)
            << "\"G" << games_ << "\"\r\n " << games_ * 100 << " 1 -1 \r\n\x1a";
        std::ofstream(dir_ / ".CHK.GME.game", std::ios::binary | std::ios::trunc) << " 1 \r\n\x1a";
        fs::rename(dir_ / ".CHK.GME.game", dir_ / "CHK.GME");
        events_->clear();
    }

    // SCORES.TXT holds games 1 to last, the last kGamesKept of them, each once and whole.
    bool check(long last, const char* when) {
        const std::string text = seaward::test::readWholeFile(dir_ / "SCORES.TXT");
        const seaward::ScoresRead read = seaward::readScores(text);
        std::vector<seaward::GameResult> expected;
        for (long g = std::max(1L, last - static_cast<long>(seaward::kGamesKept) + 1); g <= last;
             ++g)
            expected.push_back({"G" + std::to_string(g), g * 100, 1, -1});
        const bool ok = read.problems.empty() && read.games == expected &&
                        (text.empty() || text.back() == '\n');
        if (!ok && *when) lastProblem_ = std::string(when) + " in " + dir_.string() + ": " + text;
        return ok;
    }

    void judge(bool ok, Tally& tally) {
        if (ok) return;
        ++tally.bad;
        if (tally.firstBad.empty()) tally.firstBad = lastProblem_;
    }

    pid_t spawn() {
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 &&
                std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
                env.push_back(*e);
        env.push_back(nullptr);
        return spawnQuietly({program_.string()}, dir_.string(), env.data());
    }

    fs::path program_, dir_;
    long games_ = 0;
    std::unique_ptr<FolderEvents> events_;
    KillAim aim_;
    std::string lastProblem_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: result_kill SEAWARD_RESULT KILLS [WORKERS]\n";
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]);
    const long wanted = std::stol(argv[2]);
    const int workers = argc > 3 ? std::stoi(argv[3]) : 2;
    std::vector<std::unique_ptr<Worker>> pool;
    for (int t = 0; t < workers; ++t) pool.push_back(std::make_unique<Worker>(program, t));

    std::chrono::nanoseconds window{0};
    std::mutex mutex;
    bool counted = true;
    inParallel<Worker>(pool, [&](Worker& w) {
        for (int i = 0; i < 10; ++i) {
            std::chrono::nanoseconds longest{0};
            const bool ok = w.calibrate(longest);
            std::lock_guard lock(mutex);
            counted = counted && ok;
            window = std::max(window, longest);
        }
    });
    if (!counted) {
        std::cerr << "result_kill: a run left alone did not count its game once\n";
        return 1;
    }

    Tally total;
    std::atomic<long> kills{0};
    inParallel<Worker>(pool, [&](Worker& w) {
        for (long tries = 0; kills < wanted && tries < 4 * wanted; ++tries) {
            Tally one;
            w.killOnce(window, one);
            kills += one.kills;
            std::lock_guard lock(mutex);
            total.kills += one.kills;
            total.countedBeforeKill += one.countedBeforeKill;
            total.countedAfter += one.countedAfter;
            total.bad += one.bad;
            if (total.firstBad.empty()) total.firstBad = one.firstBad;
        }
    });

    std::cout << "result kills: " << total.kills << ", window "
              << std::chrono::duration_cast<std::chrono::microseconds>(window).count()
              << " us; counted before the kill " << total.countedBeforeKill << ", by the next look "
              << total.countedAfter << ", lost, twice or partial " << total.bad << "\n";
    if (total.bad > 0) std::cout << "first: " << total.firstBad << "\n";
    return total.bad == 0 && total.kills >= wanted ? 0 : 1;
}
