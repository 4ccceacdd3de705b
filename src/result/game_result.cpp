#include "result/game_result.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "services/files.h"

namespace seaward {
namespace {

// Lines as a reader sees them: up to the end-of-file byte, CR LF or LF ending each.
std::vector<std::string_view> textLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

template <typename T>
bool nextNumber(std::string_view& text, T& value) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || (end != text.data() + text.size() && *end != ' ')) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// A score from ten million on is written in exponent form ("1.234568E+07").
bool nextScore(std::string_view& text, long long& score) {
    std::string_view digits = text;
    if (nextNumber(digits, score)) {
        text = digits;
        return true;
    }
    double value = 0;
    // Beyond any long long is beyond any score: no result, rather than a cast to nonsense.
    if (!nextNumber(text, value) || !std::isfinite(value) || value != std::floor(value) ||
        std::abs(value) > 1e15)
        return false;
    score = static_cast<long long>(value);
    return true;
}

}  // namespace

std::optional<GameResult> parseGameResult(std::string_view dataTxt) {
    const auto lines = textLines(dataTxt);
    if (lines.size() < 2) return std::nullopt;
    GameResult result;
    try {
        result.player = readItemFromBytes(dataTxt);
    } catch (...) {
        // A first item the game could not read leaves the result nameless, not unreadable.
    }
    // The result is the game's last line; a first item may itself have held a line end.
    std::string_view line = lines.back();
    if (!nextScore(line, result.score) || !nextNumber(line, result.level) ||
        !nextNumber(line, result.caveSection) || line.find_first_not_of(' ') != line.npos)
        return std::nullopt;
    return result;
}

std::string diveWords(const GameResult& result) {
    static constexpr const char* kOrdinals[] = {"first", "second", "third",  "fourth",
                                                "fifth", "sixth",  "seventh"};
    if (result.caveSection < 0) return "The cavern was not reached";
    const auto n = static_cast<std::size_t>(result.caveSection);
    const std::string stretch = n < std::size(kOrdinals) ? kOrdinals[n] : "";
    if (stretch.empty()) return "Reached the cavern, stretch number " + std::to_string(n + 1);
    return "Reached the cavern, " + stretch + " stretch";
}

std::string resultLine(const GameResult& result) {
    return "Game over. Score " + std::to_string(result.score) + ", level " +
           std::to_string(result.level) + ". " + diveWords(result) + ".";
}

}  // namespace seaward
