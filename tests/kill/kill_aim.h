// What the kill tests share: a program started with its output thrown away, the moment a kill
// is aimed at, and their workers run side by side.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Starts args[0] with args, in dir when it is not empty, with env; its output goes nowhere.
inline pid_t spawnQuietly(std::vector<std::string> args, const std::string& dir, char** env) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0 || pid <= 0) {
        // Never go on: a kill of pid -1 would reach every process on the machine.
        std::cerr << "cannot start " << argv[0] << "\n";
        std::_Exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A moment picked at random in a stretch after the program opens its file. The stretch
// narrows after a kill that came too late and widens again, up to the whole window, after
// one in time, so that most kills land in time however loaded the machine is.
class KillAim {
  public:
    using Clock = std::chrono::steady_clock;

    explicit KillAim(unsigned seed) : random_(seed) {}

    // Spins until the moment picked after `opened`: a sleep would wake too late.
    void waitFrom(Clock::time_point opened, std::chrono::nanoseconds window) {
        if (aim_.count() == 0) aim_ = window;
        std::uniform_int_distribution<long> pick(0, aim_.count());
        const auto at = opened + std::chrono::nanoseconds(pick(random_));
        while (Clock::now() < at) {
        }
    }

    void landed(bool inTime, std::chrono::nanoseconds window) {
        aim_ = inTime ? std::min(window, aim_ * 101 / 100)
                      : std::max(std::chrono::nanoseconds(1000), aim_ * 97 / 100);
    }

  private:
    std::mt19937_64 random_;
    std::chrono::nanoseconds aim_{0};
};

// Runs job on every worker of the pool at once and waits for them all.
template <class Worker>
void inParallel(std::vector<std::unique_ptr<Worker>>& pool,
                const std::function<void(Worker&)>& job) {
    std::vector<std::thread> threads;
    for (auto& w : pool) threads.emplace_back([&job, &w] { job(*w); });
    for (auto& t : threads) t.join();
}
