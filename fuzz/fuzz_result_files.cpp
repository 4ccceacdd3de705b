// Whatever stands in DATA.TXT or SCORES.TXT, the result program's readers end cleanly, keep
// only games a game can end with, and read back what they write.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/common/best_scores.h"
#include "result/game_result.h"
#include "result/score_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto game = seaward::parseGameResult(bytes)) {
        // What the result screen shows of it, in words too.
        if (!seaward::whyNotAGame(*game) && seaward::resultLine(*game).empty()) __builtin_trap();
    }
    const seaward::ScoresRead read = seaward::readScores(bytes);
    if (read.games.size() > seaward::kGamesKept) __builtin_trap();
    for (const seaward::GameResult& g : read.games)
        if (seaward::whyNotAGame(g)) __builtin_trap();
    const std::string again = seaward::formatScoresFile(read.games, seaward::countedCheck(bytes));
    const seaward::ScoresRead back = seaward::readScores(again);
    if (!back.problems.empty() || back.games.size() != read.games.size()) __builtin_trap();
    for (std::size_t i = 0; i < read.games.size(); ++i) {
        const auto& a = read.games[i];
        const auto& b = back.games[i];
        // A name comes back without the line ends and blanks a line cannot hold at its start.
        if (a.score != b.score || a.level != b.level || a.caveSection != b.caveSection)
            __builtin_trap();
    }
    if (seaward::countedCheck(again) != seaward::countedCheck(bytes)) __builtin_trap();
    return 0;
}
