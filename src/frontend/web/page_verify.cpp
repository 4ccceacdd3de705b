/*
 * Checks recorded games for the page by playing them again and comparing the end with the header's
 * claim. answerReplayChecks gathers the request files, takes each one away and reports the verdict
 * of replayHolds under the number in its name.
 */
#include "frontend/web/page_verify.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/common/replay_header.h"
#include "frontend/common/run_report.h"
#include "frontend/session/scripted_game.h"
#include "frontend/web/page_calls.h"

namespace seaward {

namespace fs = std::filesystem;

bool replayHolds(const MachineSettings& settings, const std::string& replay) {
    std::optional<ReplayHeader> header;
    KeyScript script;
    try {
        header = parseReplayHeader(replay);
        script = KeyScript(parseKeyScript(replay));
    } catch (const std::invalid_argument&) {
        return false;
    }
    if (!header) return false;
    const ReplayClaim& claim = header->claim;
    // As --verify plays a replay: to its claimed end, and never on past its keys.
    const std::uint64_t readings = std::min(claim.keyReads, readingsAfterScript(script));
    const RunReport run = playScriptTo(settings, std::move(script), readings)->report;
    // The score is rounded to a whole number before comparing, so 1249.6 meets a claim of 1250.
    // Every field has to agree for the replay to hold.
    return outcomeName(run.result.outcome) == claim.outcome &&
           std::llround(run.state.score) == claim.score && run.state.level == claim.level &&
           run.state.caveSection == claim.caveSection && run.keyReads == claim.keyReads;
}

void answerReplayChecks(const MachineSettings& settings) {
    // With an error code, a missing folder gives an empty loop instead of an exception.
    std::error_code ec;
    // Paths are gathered first, so that no file is removed while the folder is still being walked.
    std::vector<fs::path> asked;
    for (const auto& entry : fs::directory_iterator(kReplayChecksDir, ec)) {
        if (entry.path().extension() == ".keys") asked.push_back(entry.path());
    }
    for (const fs::path& file : asked) {
        std::ifstream in(file, std::ios::binary);
        const std::string replay{std::istreambuf_iterator<char>(in), {}};
        in.close();
        // Removed before the replay is played, so a request is taken up once, even when its name
        // turns out not to be a number.
        fs::remove(file, ec);
        int id = 0;
        try {
            // The stem is the check's number: "7.keys" is answered as check 7.
            id = std::stoi(file.stem().string());
        } catch (const std::exception&) {
            continue;  // not the page's
        }
        pageReplayChecked(id, replayHolds(settings, replay));
    }
}

}  // namespace seaward
