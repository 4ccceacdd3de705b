#include "frontend/web/page_verify.h"

#include <stdexcept>
#include <utility>

#include "frontend/common/key_script.h"
#include "frontend/common/replay_header.h"
#include "frontend/session/scripted_game.h"

namespace seaward {

bool recordingHolds(const MachineSettings& settings, const std::string& recording,
                    const RunReport& played) {
    KeyScript script;
    try {
        script = KeyScript(parseKeyScript(recording));
    } catch (const std::invalid_argument&) {
        return false;
    }
    // As --verify plays a replay.
    return claimOf(replayToClaim(settings, std::move(script), played.keyReads)) == claimOf(played);
}

}  // namespace seaward
