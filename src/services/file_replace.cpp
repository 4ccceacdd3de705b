#include "services/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "services/file_bytes.h"
#include "services/file_metadata.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"
#include "services/run_end.h"

namespace seaward {

namespace fs = std::filesystem;

namespace {

ReplaceStepHook& stepHook() {
    static ReplaceStepHook hook;
    return hook;
}

// Runs one step unless a fault test fails it; false, with errno set, when it failed.
template <typename Call>
bool attempt(ReplaceStep step, const fs::path& target, Call&& call) {
    if (const int error = stepHook() ? stepHook()(step, target) : 0) {
        errno = error;
        return false;
    }
    return call();
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Write permission as the mode bits grant it. Root, whom the bits do not stop, is held to
// them too (any write bit, as the kernel does for execute), so a file or folder made
// read-only stays so whoever plays. `folder` is empty for the file itself.
std::optional<std::string> modeForbids(int at, const char* name, const struct stat& st,
                                       const std::string& folder) {
    const int access = folder.empty() ? W_OK : W_OK | X_OK;
    const bool allowed = ::faccessat(at, name, access, AT_EACCESS) == 0;
    if (!allowed && errno == EROFS)
        return (folder.empty() ? "it" : "its folder " + folder) + " is on a read-only file system";
    if (allowed && (::geteuid() != 0 || (st.st_mode & 0222) != 0)) return std::nullopt;
    if (folder.empty()) return "its mode " + octal(st.st_mode) + " allows no writing";
    return "its folder " + folder + " allows no writing (mode " + octal(st.st_mode) + ")";
}

std::optional<std::string> whyNotReplaceable(const LocatedFile& f) {
    if (f.exists) {
        if (S_ISDIR(f.st.st_mode)) return std::string("it is a folder");
        if (!S_ISREG(f.st.st_mode)) return std::string("it is not a regular file");
        if (auto why = modeForbids(f.folder.get(), f.name.c_str(), f.st, "")) return why;
    }
    struct stat st {};
    if (::fstat(f.folder.get(), &st) != 0) return std::string(std::strerror(errno));
    return modeForbids(f.folder.get(), ".", st, f.folderPath.string());
}

// Where the name leads and whether it can be replaced there, the reason in words if not.
std::optional<std::string> locateForWriting(const fs::path& file, LocatedFile& located) {
    if (auto why = locateFile(file, located, true)) return why;
    const fs::path real = located.folderPath / located.name;
    const std::string through =
        real == file ? std::string() : "its link target " + real.string() + ": ";
    if (auto why = whyNotReplaceable(located)) return through + *why;
    return std::nullopt;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name no other game can be using at the same time, whatever it left behind.
std::string uniqueTemporary(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return temporaryPrefixFor(name) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter++);
}

struct Prepared {
    fs::path given;
    LocatedFile target;
    std::string temp;
    int fd = -1;
    bool created = false;
};

class Replacement {
  public:
    explicit Replacement(const std::vector<FileContent>& files) : files_(files) {}

    void run() {
        for (const FileContent& f : files_) prepare(f);
        // DATA.TXT before CHK.GME (the caller's order): a file later in the list never
        // stands in place before the ones it vouches for, on disk as in the page cache.
        for (std::size_t i = 0; i < prepared_.size(); ++i) {
            Prepared& p = prepared_[i];
            const int dir = p.target.folder.get();
            if (!attempt(ReplaceStep::Rename, p.given, [&] {
                    return ::renameat(dir, p.temp.c_str(), dir, p.target.name.c_str()) == 0;
                }))
                abandon(p.given, "replacing it", errno, i);
            p.created = false;
            // The file is in place by now: a folder that cannot be flushed is no failure.
            attempt(ReplaceStep::FlushFolder, p.given, [&] { return ::fsync(dir) == 0; });
        }
    }

  private:
    void prepare(const FileContent& f) {
        prepared_.push_back({f.file, {}, {}});
        Prepared& p = prepared_.back();
        if (auto why = locateForWriting(f.file, p.target)) refuse(p.given, *why);
        struct stat folder {};
        ::fstat(p.target.folder.get(), &folder);
        for (std::size_t i = 0; i + 1 < prepared_.size(); ++i) {
            struct stat other {};
            ::fstat(prepared_[i].target.folder.get(), &other);
            if (other.st_dev == folder.st_dev && other.st_ino == folder.st_ino &&
                prepared_[i].target.name == p.target.name)
                refuse(p.given, "it is the same file as " + prepared_[i].given.string());
        }
        const int dir = p.target.folder.get();
        const bool replacing = p.target.exists;
        p.temp = uniqueTemporary(p.target.name);
        // A replaced file's own mode is set below; until then only its owner reads it.
        if (!attempt(ReplaceStep::Create, p.given, [&] {
                p.fd = ::openat(dir, p.temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                replacing ? 0600 : 0666);
                return p.fd >= 0;
            }))
            fail(p.given, "creating " + (p.target.folderPath / p.temp).string());
        p.created = true;
        setOwner(p, replacing);
        if (replacing) {
            const fs::path old = p.target.folderPath / p.target.name;
            if (auto why = copyMetadata(dir, p.target.name, p.target.st, p.fd))
                std::cerr << "seaward: " << fileMessage(p.given, *why) << "\n";
            // Renaming leaves other names of the old file with the old bytes; writing in
            // place instead could leave a half-written file and reach outside the folder.
            if (p.target.st.st_nlink > 1)
                std::cerr << "seaward: "
                          << fileMessage(p.given, "has " +
                                                      std::to_string(p.target.st.st_nlink - 1) +
                                                      " other hard link(s), which keep the "
                                                      "previous content")
                          << "\n";
        }
        if (!attempt(ReplaceStep::Write, p.given, [&] { return writeAll(p.fd, f.bytes); }))
            fail(p.given, "writing");
        if (!attempt(ReplaceStep::Flush, p.given, [&] { return ::fsync(p.fd) == 0; }))
            fail(p.given, "flushing");
        if (!attempt(ReplaceStep::Close, p.given, [&] {
                const int fd = p.fd;
                p.fd = -1;
                return ::close(fd) == 0;
            }))
            fail(p.given, "closing");
    }

    // Root playing in another user's folder leaves the file that user's, so their own
    // next game can replace it; in root's own folder a player's file stays the player's.
    static void setOwner(const Prepared& p, bool replacing) {
        if (const auto owner = ownerForCreated(p.target.folder.get())) {
            (void)!::fchown(p.fd, owner->first, owner->second);
        } else if (::geteuid() == 0 && replacing &&
                   (p.target.st.st_uid != 0 || p.target.st.st_gid != 0)) {
            (void)!::fchown(p.fd, p.target.st.st_uid, p.target.st.st_gid);
        }
    }

    [[noreturn]] void fail(const fs::path& given, const std::string& step) {
        abandon(given, step, errno, 0);
    }

    [[noreturn]] void refuse(const fs::path& given, const std::string& why) {
        cleanUp(0);
        throw RunEnded::error(fileMessage(given, "cannot be written (" + why + ")"));
    }

    // Removes every temporary from the from-th on, then ends the run naming the file.
    [[noreturn]] void abandon(const fs::path& given, const std::string& step, int error,
                              std::size_t from) {
        cleanUp(from);
        throw RunEnded::error(
            fileMessage(given, "cannot be written (" + step + ": " + std::strerror(error) + ")"));
    }

    void cleanUp(std::size_t from) {
        for (std::size_t i = from; i < prepared_.size(); ++i) {
            Prepared& p = prepared_[i];
            if (p.fd >= 0) ::close(p.fd);
            if (p.created) ::unlinkat(p.target.folder.get(), p.temp.c_str(), 0);
            p.fd = -1;
            p.created = false;
        }
    }

    const std::vector<FileContent>& files_;
    std::vector<Prepared> prepared_;
};

}  // namespace

std::string temporaryPrefixFor(const std::string& name) {
    return "." + name + ".seaward-tmp";
}

std::optional<std::string> whyNotWritable(const fs::path& file) {
    LocatedFile located;
    return locateForWriting(file, located);
}

void replaceFiles(const std::vector<FileContent>& files) {
    Replacement(files).run();
}

void replaceFilesInFolder(const fs::path& folder, const std::vector<FileContent>& files) {
    std::optional<FolderLock> lock;
    try {
        lock.emplace(folder);
    } catch (const std::runtime_error& e) {
        throw RunEnded::error(e.what());
    }
    // Under the lock no other game is preparing here: what is left is a killed run's.
    if (lock->held()) removeLeftoverTemporaries(folder);
    Replacement(files).run();
}

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
    replaceFiles({{file, std::string(bytes)}});
}

void setReplaceStepHook(ReplaceStepHook hook) {
    stepHook() = std::move(hook);
}

}  // namespace seaward
