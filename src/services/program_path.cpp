#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "services/files.h"
#include "services/folder_access.h"
#include "services/run_end.h"

namespace seaward {

namespace {

// Why a file that is there cannot be started, or nothing when it can.
std::optional<std::string> whyNotStartable(const std::filesystem::path& path,
                                           const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (::access(path.c_str(), X_OK) != 0) return "it is not executable";
    return std::nullopt;
}

}  // namespace

std::filesystem::path resolveProgram(const std::filesystem::path& dir, std::string_view name,
                                     const std::optional<std::filesystem::path>& override) {
    std::vector<std::filesystem::path> candidates;
    if (override) {
        candidates.push_back(*override);
    } else {
        const std::filesystem::path program = dir / std::string(name);
        candidates.push_back(program);
        if (!std::filesystem::path(name).has_extension())
            candidates.push_back(dir / (std::string(name) + ".EXE"));
    }
    std::optional<RunEnded> unusable;
    for (const auto& candidate : candidates) {
        // The folder's own main program is started through a link only as the folder's
        // rule allows; one named on the command line is the user's own choice.
        LocatedFile located;
        if (const auto refused = override ? std::nullopt : locateFile(candidate, located)) {
            if (!unusable && !located.folderMissing)
                unusable =
                    RunEnded::error(fileMessage(candidate, "cannot be started (" + *refused + ")"));
            continue;
        }
        struct stat st {};
        if (::stat(candidate.c_str(), &st) != 0) continue;
        const auto why = whyNotStartable(candidate, st);
        if (!why) return candidate;
        if (!unusable)
            unusable = RunEnded::error(fileMessage(candidate, "cannot be started (" + *why + ")"));
    }
    // One that is there but cannot be started says why; none there is the service's error.
    if (unusable) throw *unusable;
    throw RunEnded::fileError(candidates.front(), kFileNotFound);
}

}  // namespace seaward
