#include "frontend/common/replay_claim.h"

#include <stdexcept>

#include "frontend/common/sha256.h"
#include "services/file_bytes.h"

namespace seaward {
namespace {

// Far more than either file can be: the picture page is 16 KB, the scripts 16 records.
constexpr std::size_t kMaxAssetBytes = 1u << 20;

std::string assetBytes(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = readFileBytes(file, 0, kMaxAssetBytes + 1);
    } catch (const std::exception& e) {
        throw std::invalid_argument(e.what());  // it names the file
    }
    if (bytes.size() > kMaxAssetBytes)
        throw std::invalid_argument(fileMessage(file, "is too large for an asset"));
    return bytes;
}

}  // namespace

GameAssets readGameAssets(const std::filesystem::path& dataDir) {
    GameAssets a;
    a.images = assetBytes(dataDir / kReplayAssetNames[0]);
    a.pictures = assetBytes(dataDir / kReplayAssetNames[1]);
    a.imagesSha256 = sha256Hex(a.images);
    a.picturesSha256 = sha256Hex(a.pictures);
    return a;
}

std::string replayHeaderFor(const std::filesystem::path& dataDir, const RunReport& run) {
    // A run the folder failed ended where no other folder would end it: nothing to claim.
    if (run.result.outcome == Outcome::Error) return {};
    try {
        const GameAssets assets = readGameAssets(dataDir);
        return formatReplayHeader(
            {SEAWARD_VERSION, assets.imagesSha256, assets.picturesSha256, claimOf(run)});
    } catch (const std::invalid_argument&) {
        return {};
    }
}

}  // namespace seaward
