/*
 * Plays a recorded game again and sets what it reaches against the claim in its header.
 * verifyReplay reads and parses the file, compares the asset hashes, and only then plays the
 * script in a temporary folder that PlayFolder makes and removes. A failure before the play goes
 * through refused and gives status 2; a finished play gives 0 or 1. Either way the answer carries
 * one JSON object.
 */
#include "frontend/headless/verify_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "frontend/common/key_script.h"
#include "frontend/common/replay_claim.h"
#include "frontend/session/scripted_game.h"
#include "services/file_bytes.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// The game reads the player's name at its end; any name plays the same game.
constexpr const char* kStandInData = "\"REPLAY\"\r\n\x1a";

// A folder of the run's own under the temporary folder, removed with what it holds.
class PlayFolder {
  public:
    explicit PlayFolder(const GameAssets& assets) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp writes the chosen name over the six X's in
        // place, so the pattern has to be a string of its own that can be changed.
        std::string pattern =
            (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/seaward-verify-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder to play the replay in: " + pattern);
        path_ = pattern;
        write(kReplayAssetNames[0], assets.images);
        write(kReplayAssetNames[1], assets.pictures);
        write("DATA.TXT", kStandInData);
        // The hand-over only names the main program; an empty stand-in is never started.
        write("MORVANTE", "");
        fs::permissions(path_ / "MORVANTE", fs::perms::owner_all);
    }
    ~PlayFolder() {
        // The error_code form keeps remove_all from throwing out of a destructor, which would end
        // the program if another exception were already on its way.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still used it.
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    void write(const char* name, const std::string& bytes) {
        std::ofstream out(path_ / name, std::ios::binary);
        out << bytes;
        // Flushed before the check, so that a full disk shows here as an exception and not as a
        // short file met later in the play.
        if (!out.flush()) throw std::runtime_error("cannot write " + (path_ / name).string());
    }
    fs::path path_;
};

std::string claimJson(const ReplayClaim& c) {
    std::ostringstream j;
    j << "{\"outcome\":" << jsonString(c.outcome) << ",\"score\":" << c.score
      << ",\"level\":" << c.level << ",\"caveSection\":" << c.caveSection
      << ",\"keyReads\":" << c.keyReads << "}";
    return j.str();
}

// The problem is given twice: inside the JSON for programs, and bare for people.
Verification refused(const fs::path& file, const std::string& problem) {
    return {2,
            "{\"file\":" + jsonString(file.string()) +
                ",\"verified\":false,\"matches\":false,\"error\":" + jsonString(problem) + "}",
            problem};
}

std::string otherAssets(const char* name, const std::string& claimed, const std::string& here) {
    return std::string("was played on other assets: its ") + name + " has sha256 " + claimed +
           ", this one " + here;
}

}  // namespace

Verification verifyReplay(const fs::path& file, const fs::path& dataDir) {
    std::string text;
    std::optional<ReplayHeader> header;
    KeyScript script;
    try {
        // One byte more than allowed is asked for: a file of exactly the limit passes, and a
        // longer one is found out without reading all of it.
        text = readFileBytes(file, 0, kMaxKeyScriptBytes + 1);
    } catch (const std::exception& e) {
        return refused(file, e.what());  // it names the file
    }
    if (text.size() > kMaxKeyScriptBytes)
        return refused(file, fileMessage(file, "is larger than a replay may be"));
    try {
        // A bad header and a bad script both throw and share one answer. A file with no header at
        // all is no exception but an empty optional, and is told apart below.
        header = parseReplayHeader(text);
        script = KeyScript(parseKeyScript(text));
    } catch (const std::exception& e) {
        return refused(file, fileMessage(file, e.what()));
    }
    if (!header)
        return refused(file, fileMessage(file, "has no replay header: nothing is claimed"));
    GameAssets assets;
    try {
        assets = readGameAssets(dataDir);
    } catch (const std::exception& e) {
        return refused(file, e.what());
    }
    // Checked before playing, since on other assets the same keys prove nothing about the claim.
    // That is why a difference here is status 2 and not 1.
    if (assets.imagesSha256 != header->imagesSha256)
        return refused(file,
                       fileMessage(file, otherAssets(kReplayAssetNames[0], header->imagesSha256,
                                                     assets.imagesSha256)));
    if (assets.picturesSha256 != header->picturesSha256)
        return refused(file,
                       fileMessage(file, otherAssets(kReplayAssetNames[1], header->picturesSha256,
                                                     assets.picturesSha256)));

    // Has to outlive the play, which reads its files from here; the folder goes when the function
    // is left, by return or by exception.
    const PlayFolder folder(assets);
    MachineSettings settings;
    settings.dataDir = folder.path();
    const RunReport run = replayToClaim(settings, std::move(script), header->claim.keyReads);
    const ReplayClaim verified = claimOf(run);
    const bool matches = verified == header->claim;

    std::ostringstream j;
    // "verified" says that the replay was played, "matches" that the claim held. A play that
    // reached something else is verified and does not match.
    j << "{\"file\":" << jsonString(file.string()) << ",\"verified\":true"
      << ",\"matches\":" << (matches ? "true" : "false") << ",\"result\":" << claimJson(verified)
      << ",\"claim\":" << claimJson(header->claim) << ",\"version\":" << jsonString(header->version)
      << ",\"assets\":{\"" << kReplayAssetNames[0] << "\":" << jsonString(assets.imagesSha256)
      << ",\"" << kReplayAssetNames[1] << "\":" << jsonString(assets.picturesSha256) << "}";
    // A play that ended in an error is still compared like any other; its message is only added to
    // the JSON.
    if (run.result.outcome == Outcome::Error)
        j << ",\"message\":" << jsonString(run.result.message);
    j << "}";
    return {matches ? 0 : 1, j.str(), {}};
}

}  // namespace seaward
