// What happens to the names in a folder, as inotify tells it: the kill tests wait on it for
// the moment a program opens its file.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>

class FolderEvents {
  public:
    using Clock = std::chrono::steady_clock;

    FolderEvents(const std::filesystem::path& dir, std::uint32_t mask)
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        ::inotify_add_watch(fd_, dir.c_str(), mask);
    }
    ~FolderEvents() { ::close(fd_); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Forgets every event so far.
    void clear() {
        char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0) {
        }
        pending_.clear();
    }

    // Waits up to ten seconds for an event of mask on name, noting when it was seen. Events
    // come in batches: those after the one waited for are kept for the next wait.
    bool waitFor(const std::string& name, std::uint32_t mask, Clock::time_point& when) {
        const auto give_up = Clock::now() + std::chrono::seconds(10);
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            while (!pending_.empty()) {
                const auto [seen, seenMask] = pending_.front();
                pending_.pop_front();
                if ((seenMask & mask) && seen == name) {
                    when = Clock::now();
                    return true;
                }
            }
            if (Clock::now() >= give_up) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) pending_.emplace_back(e->name, e->mask);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

  private:
    int fd_ = -1;
    std::deque<std::pair<std::string, std::uint32_t>> pending_;
};
