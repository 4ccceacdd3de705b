#include "frontend/common/player_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "services/file_replace.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"

namespace seaward {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDataFiles[] = {"IMAGES.MVT", "MORVANTE.TXT"};
constexpr const char* kStandInName = "SEAWARD PLAYER";

bool holdsData(const fs::path& dir) {
    std::error_code ec;
    for (const char* name : kDataFiles)
        if (!fs::is_regular_file(dir / name, ec)) return false;
    return true;
}

std::runtime_error failure(const fs::path& file, const std::string& why) {
    return std::runtime_error(file.string() + ": " + why);
}

// Written beside and linked into place, so a half-written file is never left and a file
// that appeared meanwhile is kept.
void createOnce(int dir, const fs::path& folder, const std::string& name,
                const std::string& bytes) {
    const std::string beside = temporaryPrefixFor(name) + "." + std::to_string(::getpid());
    const int fd =
        ::openat(dir, beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw failure(folder / beside, std::strerror(errno));
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size() && !error) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::linkat(dir, beside.c_str(), dir, name.c_str(), 0) != 0 && errno != EEXIST)
        error = errno;
    ::unlinkat(dir, beside.c_str(), 0);
    if (error) throw failure(folder / name, std::strerror(error));
    ::fsync(dir);
}

// What a name in the folder is: nothing, a link (with its target) or something else.
struct Entry {
    bool present = false;
    bool link = false;
    fs::path target;
};

Entry entryOf(int dir, const std::string& name) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (!S_ISLNK(st.st_mode)) return {true, false, {}};
    std::string target(4096, '\0');
    const ssize_t n = ::readlinkat(dir, name.c_str(), target.data(), target.size());
    target.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return {true, true, target};
}

bool pointsNowhere(int dir, const std::string& name) {
    struct stat st {};
    return ::fstatat(dir, name.c_str(), &st, 0) != 0 && errno == ENOENT;
}

// The link as the game lays it: to the installation's file, put in place whole (a link
// of an earlier installation is replaced, never anything else).
void layLink(int dir, const fs::path& folder, const std::string& name, const fs::path& to,
             bool replacing) {
    if (!replacing) {
        if (::symlinkat(to.c_str(), dir, name.c_str()) != 0 && errno != EEXIST)
            throw failure(folder / name, std::strerror(errno));
        return;
    }
    const std::string beside = temporaryPrefixFor(name) + "." + std::to_string(::getpid());
    ::unlinkat(dir, beside.c_str(), 0);
    if (::symlinkat(to.c_str(), dir, beside.c_str()) != 0 ||
        ::renameat(dir, beside.c_str(), dir, name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(dir, beside.c_str(), 0);
        throw failure(folder / name, std::strerror(error));
    }
}

// A data file's link the game laid: to a file of that name in an installation's data
// folder (bin/../share/seaward, a build tree's data/), or to one that is gone.
bool isOwnDataLink(int dir, const std::string& name, const Entry& e) {
    if (!e.link || e.target.filename() != name) return false;
    if (pointsNowhere(dir, name)) return true;
    const fs::path data = e.target.parent_path();
    return e.target.is_absolute() &&
           ((data.filename() == "seaward" && data.parent_path().filename() == "share") ||
            (data.filename() == "data" && fs::exists(data.parent_path() / "seaward-result")));
}

void layDataFile(int dir, const fs::path& folder, const std::string& name,
                 const fs::path& installed) {
    const Entry e = entryOf(dir, name);
    if (!e.present) return layLink(dir, folder, name, installed, false);
    // A file the player put there, or a link of theirs, is theirs.
    if (isOwnDataLink(dir, name, e) && e.target != installed)
        layLink(dir, folder, name, installed, true);
}

void linkMainProgram(int dir, const fs::path& folder, const fs::path& resultProgram) {
    std::error_code ec;
    if (!fs::is_regular_file(resultProgram, ec)) return;
    if (entryOf(dir, "MORVANTE.EXE").present) return;
    const fs::path to = fs::absolute(resultProgram);
    const Entry e = entryOf(dir, "MORVANTE");
    if (!e.present) return layLink(dir, folder, "MORVANTE", to, false);
    // The game's own link to another installation's result screen follows this one;
    // anything else is the player's.
    if (e.link && e.target.filename() == resultProgram.filename() && e.target != to)
        layLink(dir, folder, "MORVANTE", to, true);
}

}  // namespace

std::optional<Installation> findInstallation(const fs::path& executable) {
    const fs::path bin = executable.parent_path();
    for (const fs::path& data : {bin / ".." / "share" / "seaward", bin / "data"}) {
        if (!holdsData(data)) continue;
        return Installation{fs::weakly_canonical(data), bin / "seaward-result"};
    }
    return std::nullopt;
}

fs::path ownExecutable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

fs::path playerFolderFor(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, like an unset one.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "seaward";
    if (home && *home) return fs::path(home) / ".local" / "share" / "seaward";
    return {};
}

std::string dataItemFor(const std::string& name) {
    // A quoted item runs to the next quote and the reader cuts it after 255 characters.
    std::string kept;
    for (const char c : name)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    const auto first = kept.find_first_not_of(' ');
    const auto last = kept.find_last_not_of(' ');
    kept = first == std::string::npos ? "" : kept.substr(first, last - first + 1);
    if (kept.empty()) kept = kStandInName;
    return "\"" + kept.substr(0, 255) + "\"";
}

std::string accountName() {
    if (const passwd* pw = ::getpwuid(::getuid())) {
        const std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
        const std::string full = gecos.substr(0, gecos.find(','));
        if (full.find_first_not_of(' ') != std::string::npos) return full;
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    }
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return kStandInName;
}

void layOutPlayerFolder(const fs::path& folder, const Installation& installation,
                        const std::string& playerName) {
    // Root lays out no folder of another user's: the walk refuses it before anything is made.
    const UniqueFd dir = reachFolder(folder, true);
    // Two first starts at once lay out one after the other; what a killed one left goes.
    FolderLock lock(folder);
    removeLeftoverTemporaries(dir.get());
    for (const char* name : kDataFiles)
        layDataFile(dir.get(), folder, name, installation.sharedData / name);
    if (!entryOf(dir.get(), "DATA.TXT").present)
        createOnce(dir.get(), folder, "DATA.TXT", dataItemFor(playerName) + "\r\n\x1a");
    linkMainProgram(dir.get(), folder, installation.resultProgram);
}

std::optional<fs::path> choosePlayFolder() {
    std::error_code ec;
    if (fs::is_regular_file("IMAGES.MVT", ec)) return std::nullopt;
    const auto installation = findInstallation(ownExecutable());
    if (!installation) return std::nullopt;
    // The links the lay-out makes hold when another user plays in a folder its player laid out.
    for (const char* name : kDataFiles) trustLinksTo(installation->sharedData / name);
    trustLinksTo(fs::absolute(installation->resultProgram));
    const fs::path folder = playerFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty())
        throw std::runtime_error("no folder to play in: neither XDG_DATA_HOME nor HOME is set");
    layOutPlayerFolder(folder, *installation, accountName());
    return folder;
}

}  // namespace seaward
