#include "check.h"

namespace seaward::assets {

std::vector<std::string> checkAssets(const std::filesystem::path& dataDir) {
    (void)dataDir;
    return {};
}

}  // namespace seaward::assets
