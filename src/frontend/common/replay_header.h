#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/common/run_report.h"

namespace seaward {

// The two files a game is played on; a replay holds only on the same bytes.
inline constexpr const char* kReplayAssetNames[] = {"IMAGES.MVT", "MORVANTE.TXT"};

// What a replay says of itself, in comment lines a key script's reader passes over:
//   # replay of seaward 0.1.0
//   # asset IMAGES.MVT sha256 0413...
//   # asset MORVANTE.TXT sha256 6609...
//   # claim handed-over score 1200 level 2 cave 3 readings 2690
struct ReplayClaim {
    std::string outcome;  // as the state file names it: handed-over, stopped
    long long score = 0;
    int level = 0;
    int caveSection = 0;
    std::uint64_t keyReads = 0;
    bool operator==(const ReplayClaim&) const = default;
};

struct ReplayHeader {
    std::string version;
    std::string imagesSha256, picturesSha256;
    ReplayClaim claim;
    bool operator==(const ReplayHeader&) const = default;
};

// What a finished run claims: its outcome, score, level, cavern section and readings.
ReplayClaim claimOf(const RunReport& run);

// The header's lines, each ending in a line feed.
std::string formatReplayHeader(const ReplayHeader& header);

// The header among the comment lines before a script's first event; none when the script
// has no "replay of" line. A header that lacks a line or holds a malformed one throws
// std::invalid_argument saying which.
std::optional<ReplayHeader> parseReplayHeader(std::string_view script);

}  // namespace seaward
