/*
 * Writes and reads the comment lines that head a replay: the version, the digests of both assets
 * and the result the run claims. Writer and parser share the line prefixes and asset names, so a
 * change to the format has to suit both. Parsing checks only the form of the lines, not whether
 * the digests or the claim are true, and each malformed header ends in the same kind of exception.
 */
#include "frontend/common/replay_header.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace seaward {
namespace {

constexpr std::string_view kVersionLine = "# replay of seaward ";
constexpr std::string_view kAssetLine = "# asset ";
constexpr std::string_view kClaimLine = "# claim ";

// Runs of spaces count as one separator. The words are views into the line, so its text must
// outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // find gives npos, the largest value, when no space follows, so min makes the last word
        // run to the end.
        const auto end = std::min(line.find(' '), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

// The whole word must be the number: "12x", "+5" and a value too large for T are all refused.
template <typename T>
bool number(std::string_view word, T& value) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size();
}

// Upper-case hex digits are refused, so equal digests are also equal as text.
bool isDigest(std::string_view word) {
    return word.size() == 64 && std::all_of(word.begin(), word.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

[[noreturn]] void reject(const std::string& why) {
    throw std::invalid_argument("the replay's header " + why);
}

// Nine words are expected: the outcome and four pairs of label and number. "error" is no valid
// outcome here, and replayHeaderFor writes no header for such a run.
ReplayClaim parseClaim(std::string_view rest) {
    const auto w = words(rest);
    ReplayClaim c;
    // The count is tested first, which keeps the indexes below in range; the number calls fill the
    // claim as they check it.
    if (w.size() != 9 || (w[0] != "handed-over" && w[0] != "stopped") || w[1] != "score" ||
        !number(w[2], c.score) || w[3] != "level" || !number(w[4], c.level) || w[5] != "cave" ||
        !number(w[6], c.caveSection) || w[7] != "readings" || !number(w[8], c.keyReads))
        reject(
            "has a malformed claim: expected 'claim handed-over|stopped score N level N cave "
            "N readings N'");
    c.outcome = std::string(w[0]);
    return c;
}

}  // namespace

// The score is rounded to the nearest whole number, since the header holds it as an integer.
ReplayClaim claimOf(const RunReport& run) {
    return {outcomeName(run.result.outcome), std::llround(run.state.score), run.state.level,
            run.state.caveSection, run.keyReads};
}

// The version must be a single word, or parseReplayHeader will refuse the result.
std::string formatReplayHeader(const ReplayHeader& h) {
    std::ostringstream out;
    out << kVersionLine << h.version << "\n"
        << kAssetLine << kReplayAssetNames[0] << " sha256 " << h.imagesSha256 << "\n"
        << kAssetLine << kReplayAssetNames[1] << " sha256 " << h.picturesSha256 << "\n"
        << kClaimLine << h.claim.outcome << " score " << h.claim.score << " level " << h.claim.level
        << " cave " << h.claim.caveSection << " readings " << h.claim.keyReads << "\n";
    return out.str();
}

// The header's lines may come in any order, and comment lines with other beginnings are passed
// over.
std::optional<ReplayHeader> parseReplayHeader(std::string_view script) {
    ReplayHeader h;
    bool version = false, images = false, pictures = false, claim = false;
    for (std::size_t pos = 0; pos < script.size();) {
        std::size_t end = std::min(script.find('\n', pos), script.size());
        std::string_view line = script.substr(pos, end - pos);
        // On a last line without a line feed this is one past the size, which ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        // The header ends where the keys begin.
        if (line.front() != '#') break;
        // Refuses a repeated line, so a later one can't quietly replace the value read first.
        const auto once = [&](bool& seen, const char* what) {
            if (seen) reject(std::string("has a second ") + what + " line");
            seen = true;
        };
        if (line.substr(0, kVersionLine.size()) == kVersionLine) {
            once(version, "version");
            h.version = std::string(line.substr(kVersionLine.size()));
            if (words(h.version).size() != 1) reject("has a malformed version line");
        } else if (line.substr(0, kAssetLine.size()) == kAssetLine) {
            const auto w = words(line.substr(kAssetLine.size()));
            if (w.size() != 3 || w[1] != "sha256" || !isDigest(w[2]))
                reject("has a malformed asset line: expected 'asset NAME sha256 DIGEST'");
            if (w[0] == kReplayAssetNames[0]) {
                once(images, "IMAGES.MVT");
                h.imagesSha256 = std::string(w[2]);
            } else if (w[0] == kReplayAssetNames[1]) {
                once(pictures, "MORVANTE.TXT");
                h.picturesSha256 = std::string(w[2]);
            } else {
                reject("names an asset the game does not read: " + std::string(w[0]));
            }
        } else if (line.substr(0, kClaimLine.size()) == kClaimLine) {
            once(claim, "claim");
            h.claim = parseClaim(line.substr(kClaimLine.size()));
        }
    }
    // Judged only after the scan, because the order is free. A script with none of these lines
    // simply has no header; one with some of them but no version is malformed.
    if (!version) {
        if (images || pictures || claim) reject("has no version line");
        return std::nullopt;
    }
    if (!images || !pictures) reject("lacks the digest of an asset");
    if (!claim) reject("has no claim");
    return h;
}

}  // namespace seaward
