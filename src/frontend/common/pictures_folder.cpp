/*
 * Works out where screenshots belong and writes each one there under a name not yet taken. The
 * folder comes from the caller or, failing that, from the desktop's settings: the environment is
 * read in one place and handed on as plain arguments, then the settings file, the variable and a
 * default are tried in that order. An empty path stands for "no home known" and passes through the
 * steps until saving, where it becomes an exception.
 */
#include "frontend/common/pictures_folder.h"

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "services/file_bytes.h"
#include "services/file_replace.h"

namespace seaward {
namespace fs = std::filesystem;

// Lines that don't fit are skipped, so an earlier good entry outlives a later malformed one. With
// home /home/a, the value "$HOME/Pics" gives /home/a/Pics.
std::optional<fs::path> picturesInUserDirs(const std::string& text, const fs::path& home) {
    std::istringstream lines(text);
    std::optional<fs::path> found;
    for (std::string line; std::getline(lines, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // The size test comes first because a lone quote is both front and back, and size() - 2
        // would then wrap round.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped += value[i];
        }
        // The file's own rule: a path relative to $HOME, or an absolute one; the last wins.
        if (unescaped.rfind("$HOME", 0) == 0 && (unescaped.size() == 5 || unescaped[5] == '/')) {
            // "$HOME//x" is x in the home, not /x.
            const auto rest = unescaped.find_first_not_of('/', 5);
            found = rest == std::string::npos ? home : home / unescaped.substr(rest);
        } else if (!unescaped.empty() && unescaped.front() == '/') {
            found = fs::path(unescaped);
        }
    }
    if (!found) return found;
    // Screenshots stay in the home, whatever the file says.
    const fs::path normal = found->lexically_normal();
    // Compares the text of the paths, without resolving links. /home/a/../b becomes /home/b, which
    // is ../b seen from /home/a, so the default is taken; the home itself gives "." and passes.
    const fs::path inside = normal.lexically_relative(home.lexically_normal());
    if (inside.empty() || *inside.begin() == "..") return home / "Pictures";
    return normal;
}

fs::path picturesFolderFor(const char* xdgConfigHome, const char* home,
                           const char* xdgPicturesDir) {
    if (!home || !*home) return {};
    const fs::path config = xdgConfigHome && *xdgConfigHome && fs::path(xdgConfigHome).is_absolute()
                                ? fs::path(xdgConfigHome)
                                : fs::path(home) / ".config";
    std::error_code ec;
    const fs::path dirs = config / "user-dirs.dirs";
    // With the error code given, a missing or unreachable file counts as false instead of
    // throwing.
    if (fs::is_regular_file(dirs, ec)) {
        try {
            if (auto found = picturesInUserDirs(readFileBytes(dirs, 0, 64 * 1024), home))
                return *found;
        } catch (const std::exception&) {
            // An unreadable file names no folder: the usual one is taken.
        }
    }
    if (xdgPicturesDir && fs::path(xdgPicturesDir).is_absolute()) return xdgPicturesDir;
    return fs::path(home) / "Pictures";
}

fs::path picturesFolder() {
    return picturesFolderFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                             std::getenv("XDG_PICTURES_DIR"));
}

fs::path screenshotFolder(const std::optional<fs::path>& given) {
    if (given) return *given;
    const fs::path pictures = picturesFolder();
    return pictures.empty() ? fs::path() : pictures / "Seaward";
}

// The name is only looked up, not reserved. The stamp is local time to the second, 17 characters
// such as 2026-12-25-153000.
fs::path freeScreenshotName(const fs::path& folder) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    fs::path p = folder / (std::string("seaward-") + stamp + ".png");
    std::error_code ec;
    // symlink_status doesn't follow links, so a dangling link also counts as a taken name. A
    // failed lookup ends the loop.
    for (int n = 2; fs::exists(fs::symlink_status(p, ec)); ++n)
        p = folder / (std::string("seaward-") + stamp + "-" + std::to_string(n) + ".png");
    return p;
}

fs::path saveScreenshot(const fs::path& folder, const std::string& png) {
    if (folder.empty()) throw std::runtime_error("no pictures folder (HOME is not set)");
    std::error_code ec;
    // A folder that already exists is no error. It is made before the name is chosen, so the
    // search runs in a real folder.
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error(folder.string() + ": " + ec.message());
    const fs::path file = freeScreenshotName(folder);
    writeFileAtomically(file, png);
    return file;
}

}  // namespace seaward
