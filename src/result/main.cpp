// The result screen: the main program the game hands over to when the player has no suite
// of its own. It runs in the folder holding DATA.TXT and CHK.GME.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "result/game_result.h"
#include "result/result_page.h"
#include "result/score_file.h"
#include "services/files.h"

#ifdef SEAWARD_HAVE_SDL
#include "frontend/common/play_again.h"
#include "result/result_window.h"
#endif

using namespace seaward;
namespace fs = std::filesystem;

namespace {

#ifdef SEAWARD_HAVE_SDL
std::optional<Sprite> shipSprite() {
    // The ship as the game cuts it from its sprite picture; the screen does without it.
    try {
        Screen sprites;
        loadScreenImage("IMAGES.MVT", sprites);
        return sprites.getSprite(10, 110, 42, 121);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int playAgain() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    std::vector<std::string> args{(self.parent_path() / "seaward").string()};
    if (const char* keep = std::getenv(kPlayAgainVariable))
        for (std::string& a : splitArguments(keep)) args.push_back(std::move(a));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::cerr << "seaward-result: cannot start " << args[0] << ": " << std::strerror(errno) << "\n";
    return 1;
}
#endif

int showResult() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (ec) here = ".";
    const HandOverRead handOver = readHandOver(here);
    if (!handOver.game) {
        std::cerr << "seaward-result: " << handOver.message << "\n";
        return 1;
    }
    const GameResult& game = *handOver.game;
    // The result is still worth showing when the scores cannot be kept.
    const ScoreBoard board = recordGame(here, game);
    for (const std::string& message : board.messages)
        std::cerr << "seaward-result: " << message << "\n";
    const auto& games = board.games;

#ifdef SEAWARD_HAVE_SDL
    const auto ship = shipSprite();
    const Page page = resultPage(game, games, board.thisGame, ship ? &*ship : nullptr);
    if (const auto choice = showResultWindow(page, kResultBackground))
        return *choice == ResultChoice::PlayAgain ? playAgain() : 0;
#endif
    std::string line = resultLine(game);
    if (const auto best = bestGames(games, 1); !best.empty())
        line += " Best " + std::to_string(games[best.front()].score) + ".";
    std::cout << line << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string arg = argv[1];
        if (argc == 2 && (arg == "--help" || arg == "-h")) {
            std::cout << "Usage: seaward-result\nShows the result of the game that handed over "
                         "in this folder (DATA.TXT); Enter plays again, Esc quits.\n";
            return 0;
        }
        std::cerr << "seaward-result: takes no arguments (try --help)\n";
        return 2;
    }
    try {
        return showResult();
    } catch (const std::exception& e) {
        std::cerr << "seaward-result: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "seaward-result: an unexpected failure\n";
    }
    return 1;
}
