#include "frontend/common/option_checks.h"

#include <utility>
#include <vector>

#include "services/file_bytes.h"
#include "services/file_replace.h"

namespace seaward {

std::optional<std::string> refuseOptions(const Options& o) {
    const std::vector<std::pair<const char*, const std::optional<std::filesystem::path>*>>
        diagnostics = {{"--state", &o.state},
                       {"--screenshot", &o.screenshot},
                       {"--record", &o.record},
                       {"--trace", &o.trace}};
    for (const auto& [option, path] : diagnostics) {
        if (!*path) continue;
        if (const auto why = whyNotWritable(**path))
            return std::string(option) + " " +
                   fileMessage(**path, "cannot be written (" + *why + ")");
    }
    return std::nullopt;
}

}  // namespace seaward
