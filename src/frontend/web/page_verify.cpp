#include "frontend/web/page_verify.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "frontend/common/key_script.h"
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
    // As --verify plays a replay: to its claimed end, and never on past its keys.
    const std::uint64_t readings = std::min(played.keyReads, readingsAfterScript(script));
    const auto again = playScriptTo(settings, std::move(script), readings);
    // What a replay's header claims of a run.
    const auto claim = [](const RunReport& r) {
        return std::tuple(r.result.outcome, std::llround(r.state.score), r.state.level,
                          r.state.caveSection, r.keyReads);
    };
    return claim(again->report) == claim(played);
}

}  // namespace seaward
