#include "frontend/common/hand_over.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "frontend/common/player_folder.h"
#include "services/file_bytes.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"

extern char** environ;

namespace seaward {

namespace fs = std::filesystem;

namespace {

std::string userNameOf(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return pw->pw_name;
    return "user " + std::to_string(uid);
}

// The interpreter a "#!" line names, or "" when the file has none.
std::string interpreterOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (line.rfind("#!", 0) != 0) return "";
    // "#! /bin/sh -e" gives "/bin/sh"; a bare "#!" has nothing after position 2.
    const std::size_t start = line.find_first_not_of(" \t", 2);
    if (start == std::string::npos) return "(nothing)";
    return line.substr(start, line.find_first_of(" \t\r", start) - start);
}

// Why the system would not start the program, in a player's words.
std::string whyNotStarted(const std::string& path, int error) {
    const std::string interpreter = interpreterOf(path);
    // Asked before the switch, since execv reports a script's missing interpreter as ENOENT too,
    // though the script itself is there.
    if (!interpreter.empty() && (error == ENOENT || error == EACCES || error == ENOEXEC))
        return "its #! line names " + interpreter + ", which " +
               (error == ENOENT ? "is missing" : "cannot be run");
    switch (error) {
        case ENOEXEC:
            return "it is not in a format this system can run";
        case EACCES:
            return "it is not executable";
        case ENOENT:
            return "the loader it needs is missing";
        default:
            return std::strerror(error);
    }
}

// The file the installation's result screen is, beside this executable.
std::optional<struct stat> ownResultProgram() {
    struct stat st {};
    const auto self = ownExecutable();
    if (self.empty() || ::stat((self.parent_path() / "seaward-result").c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

// The program, opened once: the folder's own through the folder's rule for links, one
// named on the command line as the user named it. What is started is what was checked.
UniqueFd openProgram(const fs::path& path, const fs::path& dataDir, std::string& why) {
    const bool folders = path.parent_path() == dataDir;
    UniqueFd fd;
    if (folders) {
        LocatedFile located;
        if (auto refused = locateFile(path, located)) {
            why = *refused;
            return {};
        }
        fd = UniqueFd(::openat(located.folder.get(), located.name.c_str(), O_PATH | O_NOFOLLOW));
    } else {
        fd = UniqueFd(::open(path.c_str(), O_PATH));
    }
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        why = std::strerror(errno);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return {};
    }
    if (folders && ::geteuid() == 0 && st.st_uid != 0) {
        why = "it belongs to " + userNameOf(st.st_uid) +
              ", and root starts no program of another user's";
        return {};
    }
    return fd;
}

}  // namespace

std::string startMainProgram(const fs::path& program, const fs::path& dataDir) {
    std::error_code ec;
    const auto absolute = fs::absolute(program, ec);
    const std::string path = ec ? program.string() : absolute.string();
    std::cout.flush();
    std::cerr.flush();
    const auto fail = [&](const std::string& why) {
        releaseFolderLocks();
        return fileMessage(path, "cannot be started (" + why + ")");
    };
    std::string why;
    // Not closed at the start: a script's interpreter reads it through /dev/fd.
    const UniqueFd exe = openProgram(program, dataDir, why);
    if (!exe.valid()) return fail(why);
    const UniqueFd dir = openFolderPath(dataDir);
    if (!dir.valid() || ::fchdir(dir.get()) != 0) {
        const int error = errno;
        releaseFolderLocks();
        return fileMessage(dataDir,
                           std::string("cannot be entered (") + std::strerror(error) + ")");
    }
    // The result screen counts the game under the lock its hand-over was written under;
    // any other main program starts with the folder free, since it knows no such lock.
    struct stat st {};
    const auto own = ownResultProgram();
    ::unsetenv(kHandedLockVariable);
    if (own && ::fstat(exe.get(), &st) == 0 && st.st_dev == own->st_dev && st.st_ino == own->st_ino)
        if (const auto lock = lockToHandOver())
            ::setenv(kHandedLockVariable, std::to_string(*lock).c_str(), 1);
    std::string arg0 = path;
    char* const argv[] = {arg0.data(), nullptr};
    ::fexecve(exe.get(), argv, environ);
    const int error = errno;
    ::unsetenv(kHandedLockVariable);
    return fail(whyNotStarted(path, error));
}

}  // namespace seaward
