/*
 * Two checks on the options, each giving back the message to end with, or nullopt when nothing
 * stands in the way. refuseOptions first turns down options that conflict, then output paths that
 * cannot be written. refuseDiagnosticsOverGameFiles needs dataDir filled in, and compares where
 * each output path leads with the places of the game's files. Both walk the list from
 * diagnosticsOf and stop at the first problem.
 */
#include "frontend/common/option_checks.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "services/file_bytes.h"
#include "services/file_replace.h"

namespace seaward {
namespace {

using Diagnostics =
    std::vector<std::pair<const char*, const std::optional<std::filesystem::path>*>>;

// The pointers lead into o, so the list must not outlive it. An output option left out here
// escapes both checks.
Diagnostics diagnosticsOf(const Options& o) {
    return {{"--state", &o.state},
            {"--screenshot", &o.screenshot},
            {"--record", &o.record},
            {"--trace", &o.trace},
            {"--tones", &o.tones}};
}

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// Device and inode together identify a file, so this also finds hard links, which no comparison of
// paths can. False when either file is missing, as stat then fails.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::filesystem::path followedPath(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    // A dangling link is followed too: writing through it would create its target.
    for (int links = 0; links < kMaxLinks; ++links) {
        p = std::filesystem::weakly_canonical(p, ec).lexically_normal();
        if (ec || !std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /a/l leading to ../b/f gives
        // /a/../b/f, which the next round turns into /b/f.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

std::optional<std::string> refuseOptions(const Options& o) {
    if (o.practice && o.keys && !o.headless)
        return std::string("--keys plays a practice only with --headless");
    if (o.practice && o.trace) return std::string("--trace is not written by a practice");
    if (o.verify && (o.state || o.screenshot || o.trace || o.record))
        return std::string(
            "--verify prints its one line and writes no --state, --screenshot, "
            "--trace or --record");
    for (const auto& [option, path] : diagnosticsOf(o)) {
        if (!*path) continue;
        if (const auto why = whyNotWritable(**path))
            return std::string(option) + " " +
                   fileMessage(**path, "cannot be written (" + *why + ")");
    }
    return std::nullopt;
}

std::optional<std::string> refuseDiagnosticsOverGameFiles(const Options& o) {
    std::vector<std::filesystem::path> gameFiles;
    for (const char* name :
         {"IMAGES.MVT", "MORVANTE.TXT", "DATA.TXT", "CHK.GME", "MORVANTE", "MORVANTE.EXE"})
        gameFiles.push_back(o.dataDir / name);
    if (o.mainProgram) gameFiles.push_back(*o.mainProgram);
    for (const auto& [option, path] : diagnosticsOf(o)) {
        if (!*path) continue;
        const std::filesystem::path written = followedPath(**path);
        for (const auto& game : gameFiles) {
            // The game file's own place and, when it is a link, the file it leads to.
            const std::filesystem::path here = followedPath(game.parent_path()) / game.filename();
            // The path comparisons also protect a game file that does not exist yet, for which
            // sameFile is false.
            if (written == here || written == followedPath(game) || sameFile(written, game))
                return std::string(option) + " " +
                       fileMessage(**path, "is the game's own " + game.filename().string() +
                                               "; a diagnostic may not write over it");
        }
    }
    return std::nullopt;
}

}  // namespace seaward
