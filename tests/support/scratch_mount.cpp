#include "support/scratch_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace seaward {

namespace fs = std::filesystem;

namespace {

bool writeProcFile(const char* file, const std::string& text) {
    std::ofstream out(file);
    // The flush sends the text now, so a refusal by the kernel shows in the returned stream state.
    return static_cast<bool>(out << text << std::flush);
}

// Enters a new user namespace that maps only this user, to itself, with a mount namespace of
// its own, so that mounting there touches nothing outside the test's process. This process
// keeps the namespace's rights to mount; the programs it starts run as the user they would
// have run as, not as a root that finds the folders above it owned by nobody.
std::string enterOwnNamespace() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("a user namespace cannot be made (") + std::strerror(errno) +
               "); run the tests as root, or allow unprivileged user namespaces";
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map",
                       std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map",
                       std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return "the new user namespace cannot map this user";
    return "";
}

// Keeps the folders of several mounts in one process apart, as the process id alone would not.
int counter = 0;

}  // namespace

ScratchMount::ScratchMount(const std::string& options) {
    dir_ = fs::temp_directory_path() /
           ("seaward-mount-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
    const auto mount = [&] {
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    };
    mounted_ = mount();
    if (!mounted_ && errno == EPERM) {
        why_ = enterOwnNamespace();
        if (why_.empty()) mounted_ = mount();
    }
    // A reason from enterOwnNamespace() is kept; otherwise errno still belongs to the last mount
    // attempt.
    if (!mounted_ && why_.empty())
        why_ = std::string("tmpfs cannot be mounted on ") + dir_.string() + " (" +
               std::strerror(errno) + ")";
}

ScratchMount::~ScratchMount() {
    // The unmount comes first since a mount point cannot be removed; MNT_DETACH lets it succeed
    // even with files still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void ScratchMount::remountReadOnly() {
    ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
}

void ScratchMount::fill(int spare) {
    // One byte is enough for a spare file to hold a whole block, which its removal at the end
    // gives back.
    for (int i = 0; i < spare; ++i) std::ofstream(dir_ / ("spare" + std::to_string(i))) << 'x';
    {
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    {
        // A refused larger write can leave a few bytes free, so the same file is topped up one
        // flushed byte at a time.
        std::ofstream top(dir_ / "filler", std::ios::binary | std::ios::app);
        while (top.put('x')) top.flush();
    }
    for (int i = 0; i < spare; ++i) fs::remove(dir_ / ("spare" + std::to_string(i)));
}

}  // namespace seaward
