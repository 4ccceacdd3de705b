#include "services/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "services/file_bytes.h"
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

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Write permission as the mode bits grant it. Root, whom the bits do not stop, is held to
// them too (any write bit, as the kernel does for execute), so a file or folder made
// read-only stays so whoever plays. `folder` is empty for the file itself.
std::optional<std::string> modeForbids(const fs::path& path, const struct stat& st,
                                       const std::string& folder) {
    const int access = folder.empty() ? W_OK : W_OK | X_OK;
    const bool allowed = ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
    if (!allowed && errno == EROFS)
        return (folder.empty() ? "it" : "its folder " + folder) + " is on a read-only file system";
    if (allowed && (::geteuid() != 0 || (st.st_mode & 0222) != 0)) return std::nullopt;
    if (folder.empty()) return "its mode " + octal(st.st_mode) + " allows no writing";
    return "its folder " + folder + " allows no writing (mode " + octal(st.st_mode) + ")";
}

struct Resolved {
    fs::path real;
    std::optional<std::string> problem;
};

// The file a name really stands for, following symbolic links (the last may dangle: its
// target is then created).
Resolved followLinks(const fs::path& file) {
    fs::path p = file;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {p, std::nullopt};
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return {p, "reading the link: " + ec.message()};
        p = to.is_absolute() ? to : folderOf(p) / to;
    }
    return {p, std::string("too many levels of symbolic links")};
}

std::optional<std::string> whyNotReplaceable(const fs::path& real) {
    struct stat st {};
    if (::stat(real.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::string("it is a folder");
        if (!S_ISREG(st.st_mode)) return std::string("it is not a regular file");
        if (auto why = modeForbids(real, st, "")) return why;
    } else if (errno != ENOENT) {
        return std::string(std::strerror(errno));
    }
    const fs::path folder = folderOf(real);
    if (::stat(folder.c_str(), &st) != 0) return "its folder " + folder.string() + " is missing";
    if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
    return modeForbids(folder, st, folder.string());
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

struct Prepared {
    fs::path given, real, temp;
    int fd = -1;
    bool created = false;
};

class Replacement {
  public:
    explicit Replacement(const std::vector<FileContent>& files) : files_(files) {}

    void run() {
        for (const FileContent& f : files_) prepare(f);
        // DATA.TXT before CHK.GME (the caller's order): a file later in the list never
        // stands in place before the ones it vouches for.
        for (std::size_t i = 0; i < prepared_.size(); ++i) {
            Prepared& p = prepared_[i];
            if (!attempt(ReplaceStep::Rename, p.given,
                         [&] { return std::rename(p.temp.c_str(), p.real.c_str()) == 0; }))
                abandon(p.given, "replacing it", errno, i);
            p.created = false;
        }
        // The renames survive a crash only once their folders are on disk too.
        std::set<fs::path> folders;
        for (const Prepared& p : prepared_) folders.insert(folderOf(p.real));
        for (const fs::path& folder : folders) {
            // The files are in place by now: a folder that cannot be flushed is no failure.
            attempt(ReplaceStep::FlushFolder, folder, [&] {
                const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (fd < 0) return false;
                ::fsync(fd);
                ::close(fd);
                return true;
            });
        }
    }

  private:
    void prepare(const FileContent& f) {
        prepared_.push_back({f.file, f.file, {}});
        Prepared& p = prepared_.back();
        const Resolved resolved = followLinks(f.file);
        if (resolved.problem) refuse(p.given, *resolved.problem);
        p.real = resolved.real;
        const std::string real =
            p.real == p.given ? std::string() : "its link target " + p.real.string() + ": ";
        if (auto why = whyNotReplaceable(p.real)) refuse(p.given, real + *why);
        for (std::size_t i = 0; i + 1 < prepared_.size(); ++i)
            if (prepared_[i].real == p.real)
                refuse(p.given, "it is the same file as " + prepared_[i].given.string());
        p.temp = temporaryFor(p.real);

        struct stat old {};
        const bool replacing = ::stat(p.real.c_str(), &old) == 0;
        // A temporary a crash left behind is replaced; a link in its place is not followed.
        if (!attempt(ReplaceStep::Create, p.given, [&] {
                if (::unlink(p.temp.c_str()) != 0 && errno != ENOENT) return false;
                p.fd = ::open(p.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
                return p.fd >= 0;
            }))
            fail(p.given, "creating " + p.temp.string());
        p.created = true;
        if (replacing) {
            if (::fchmod(p.fd, old.st_mode & 07777) != 0) fail(p.given, "setting its mode");
            // Root replacing a player's file leaves it the player's.
            if (::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0))
                (void)!::fchown(p.fd, old.st_uid, old.st_gid);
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
            if (p.created) ::unlink(p.temp.c_str());
            p.fd = -1;
            p.created = false;
        }
    }

    const std::vector<FileContent>& files_;
    std::vector<Prepared> prepared_;
};

}  // namespace

fs::path temporaryFor(const fs::path& file) {
    return folderOf(file) / ("." + file.filename().string() + ".seaward-tmp");
}

std::optional<std::string> whyNotWritable(const fs::path& file) {
    const Resolved resolved = followLinks(file);
    if (resolved.problem) return resolved.problem;
    return whyNotReplaceable(resolved.real);
}

void replaceFiles(const std::vector<FileContent>& files) {
    Replacement(files).run();
}

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
    replaceFiles({{file, std::string(bytes)}});
}

void setReplaceStepHook(ReplaceStepHook hook) {
    stepHook() = std::move(hook);
}

}  // namespace seaward
