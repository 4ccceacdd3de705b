#include <unistd.h>

#include <system_error>
#include <vector>

#include "services/files.h"
#include "services/run_end.h"

namespace seaward {

namespace {

bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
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
    for (const auto& candidate : candidates)
        if (isExecutableFile(candidate)) return candidate;
    throw RunEnded::error(kFileNotFound);
}

}  // namespace seaward
