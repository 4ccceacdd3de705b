#include "frontend/common/player_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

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

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw failure(file, "cannot be opened");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw failure(file, "cannot be read");
    return bytes;
}

// Written beside and linked into place, so a half-written file is never left and a file
// that appeared meanwhile is kept.
void createOnce(const fs::path& file, const std::string& bytes) {
    const fs::path beside =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()));
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw failure(beside, std::strerror(errno));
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
    if (!error && ::link(beside.c_str(), file.c_str()) != 0 && errno != EEXIST) error = errno;
    ::unlink(beside.c_str());
    if (error) throw failure(file, std::strerror(error));
}

bool present(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

void linkMainProgram(const fs::path& folder, const fs::path& resultProgram) {
    std::error_code ec;
    if (!fs::is_regular_file(resultProgram, ec)) return;
    const fs::path link = folder / "MORVANTE";
    if (present(folder / "MORVANTE.EXE")) return;
    if (present(link)) {
        // Our own link left pointing nowhere (the game moved) is laid anew; anything else
        // is the player's.
        if (!fs::is_symlink(link, ec) || fs::exists(link, ec)) return;
        if (fs::read_symlink(link, ec).filename() != resultProgram.filename()) return;
        fs::remove(link, ec);
    }
    fs::create_symlink(fs::absolute(resultProgram), link, ec);
    if (ec && ec != std::errc::file_exists) throw failure(link, ec.message());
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
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw failure(folder, ec.message());
    for (const char* name : kDataFiles)
        if (!present(folder / name))
            createOnce(folder / name, readAll(installation.sharedData / name));
    if (!present(folder / "DATA.TXT"))
        createOnce(folder / "DATA.TXT", dataItemFor(playerName) + "\r\n\x1a");
    linkMainProgram(folder, installation.resultProgram);
}

std::optional<fs::path> choosePlayFolder() {
    std::error_code ec;
    if (fs::is_regular_file("IMAGES.MVT", ec)) return std::nullopt;
    const auto installation = findInstallation(ownExecutable());
    if (!installation) return std::nullopt;
    const fs::path folder = playerFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty())
        throw std::runtime_error("no folder to play in: neither XDG_DATA_HOME nor HOME is set");
    layOutPlayerFolder(folder, *installation, accountName());
    return folder;
}

}  // namespace seaward
