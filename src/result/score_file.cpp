#include "result/score_file.h"

#include <fstream>
#include <iterator>

#include "services/files.h"

namespace seaward {

std::vector<GameResult> loadScores(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return parseScores(std::string{std::istreambuf_iterator<char>(in), {}});
}

void saveScores(const std::filesystem::path& file, const std::vector<GameResult>& games) {
    writeFileAtomically(file, formatScores(games));
}

ScoreBoard recordGame(const std::filesystem::path& folder, const GameResult& game) {
    ScoreBoard board{loadScores(folder / kScoresFile), std::nullopt};
    std::error_code ec;
    if (!std::filesystem::exists(folder / "CHK.GME", ec)) return board;
    addGame(board.games, game);
    saveScores(folder / kScoresFile, board.games);
    std::filesystem::remove(folder / "CHK.GME", ec);
    board.thisGame = board.games.size() - 1;
    return board;
}

}  // namespace seaward
