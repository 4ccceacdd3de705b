#include "check.h"

#include "check_parts.h"

namespace seaward::assets {

std::vector<std::string> checkAssets(const std::filesystem::path& dataDir) {
    Findings out;
    // Without sprites nothing else can be built; the start-up's own message says why.
    try {
        GameRig rig(dataDir);
        checkSprites(rig, out);
    } catch (const RunEnded& e) {
        return {std::string("start-up: ") + e.what()};
    }
    checkPictures(dataDir, out);
    checkSea(dataDir, out);
    checkCavern(dataDir, out);
    return out;
}

}  // namespace seaward::assets
