// The result screen: the main program the game hands over to when the player has no suite
// of its own. It runs in the folder holding DATA.TXT and CHK.GME.
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
#include "services/folder_access.h"
#include "services/folder_lock.h"

#ifdef SEAWARD_HAVE_SDL
#include "frontend/common/play_again.h"
#include "frontend/common/replays.h"
#include "frontend/headless/verify_run.h"
#include "result/result_window.h"
#endif

// POSIX leaves this declaration to the program; startReplay passes it on so that the replay gets
// the same environment.
extern char** environ;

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

// The game is expected beside this program: /opt/x/seaward-result leads to /opt/x/seaward.
// /proc/self/exe is Linux's link to the running file, so the answer does not depend on the folder
// the screen was started in.
fs::path gameProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "seaward";
}

// The game with the options it handed over, fullscreen as the player left this screen.
std::vector<std::string> gameArguments(bool fullscreen) {
    // The first argument is also the path that gets started. Without the variable the game is
    // given no saved options.
    std::vector<std::string> args{gameProgram().string()};
    if (const char* keep = std::getenv(kPlayAgainVariable))
        for (std::string& a : splitArguments(keep))
            if (a != "--fullscreen") args.push_back(std::move(a));
    // A saved --fullscreen was dropped above, so the flag appears once at most and follows the
    // state passed in.
    if (fullscreen) args.push_back("--fullscreen");
    return args;
}

// The pointers lead into the strings of args, so args must stay alive and unchanged until the call
// that uses them. The closing null is how execv and posix_spawn find the end of the list.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// execv replaces this process with the game, so this returns only when the start failed, and then
// with 1. The environment carries over to the game.
int playAgain(bool fullscreen) {
    std::vector<std::string> args = gameArguments(fullscreen);
    auto argv = argvOf(args);
    ::execv(argv[0], argv.data());
    std::cerr << "seaward-result: cannot start " << args[0] << ": " << std::strerror(errno) << "\n";
    return 1;
}

// The game plays the replay in a window of its own, never writing the hand-over files.
pid_t startReplay(const fs::path& replay, bool fullscreen) {
    std::vector<std::string> args = gameArguments(fullscreen);
    args.insert(args.end(), {"--replay", replay.string()});
    // Taken only once --replay is in, because growing args can move its strings and leave earlier
    // pointers dangling.
    auto argv = argvOf(args);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno. On success it does not wait:
    // the replay runs beside this screen, and the caller gets its pid.
    if (const int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
        std::cerr << "seaward-result: cannot start " << args[0] << ": " << std::strerror(error)
                  << "\n";
        return -1;
    }
    return pid;
}
#endif

// Root shows no result in another user's folder, and the folder is used by the descriptor
// the check reached, so a swap of a name on the way changes nothing here.
fs::path enterFolder() {
    const fs::path here = fs::current_path();
    UniqueFd reached = reachFolder(here);
    struct stat a {
    }, b{};
    if (::fstat(reached.get(), &a) != 0 || ::stat(".", &b) != 0 || a.st_dev != b.st_dev ||
        a.st_ino != b.st_ino || ::fchdir(reached.get()) != 0)
        throw std::runtime_error(here.string() + ": changed while it was being entered");
    playInFolder(here, std::move(reached));
    return here;
}

// The count waits a bounded time for another game's hand-over, then leaves this game for
// the next run: CHK.GME stays until a run counts it.
constexpr std::chrono::seconds kLongestLockWait{10};

int showResult() {
    const fs::path here = enterFolder();
    adoptHandedLock(here);
    std::optional<FolderLock> lock;
    std::vector<std::string> messages;
    try {
        lock.emplace(here, LockWait{std::chrono::seconds(2), kLongestLockWait, {}, {}});
    } catch (const std::runtime_error& e) {
        messages.push_back(std::string(e.what()) +
                           "; the game is counted at the next run of seaward-result");
    }
    const HandOverRead handOver = readHandOver(here);
    if (!handOver.game) {
        for (const std::string& message : messages)
            std::cerr << "seaward-result: " << message << "\n";
        std::cerr << "seaward-result: " << handOver.message << "\n";
        return 1;
    }
    const GameResult& game = *handOver.game;
    // The result is still worth showing when the scores cannot be kept.
    ScoreBoard board = lock ? recordGame(here, game) : ScoreBoard{};
    lock.reset();
    board.messages.insert(board.messages.begin(), messages.begin(), messages.end());
    for (const std::string& message : board.messages)
        std::cerr << "seaward-result: " << message << "\n";
    const auto& games = board.games;

#ifdef SEAWARD_HAVE_SDL
    const auto ship = shipSprite();
    const std::vector<ReplayEntry> best = bestReplays(replaysFolder(here), kReplaysShown);
    ResultScreenParts parts;
    // A replay whose claim holds on this folder's assets is marked as verified.
    std::vector<bool> verified;
    for (const ReplayEntry& r : best)
        verified.push_back(verifyReplay(r.file, here).exitStatus == 0);
    parts.page = [&](std::size_t selected) {
        return resultPage(game, games, board.thisGame, ship ? &*ship : nullptr, best, selected,
                          verified);
    };
    parts.background = kResultBackground;
    for (const ReplayEntry& r : best) parts.replays.push_back(r.file);
    parts.watch = startReplay;
    const char* keep = std::getenv(kPlayAgainVariable);
    const ResultLook look = lookFromArguments(splitArguments(keep ? keep : ""));
    if (const auto outcome = showResultWindow(parts, look))
        return outcome->choice == ResultChoice::PlayAgain ? playAgain(outcome->fullscreen) : 0;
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
                         "in this folder (DATA.TXT) and counts it in SCORES.TXT.\n"
                         "Enter or a gamepad's A plays again; W or X watches the chosen replay "
                         "(Up and Down choose);\nF11 or Alt+Enter toggles fullscreen; F12 saves "
                         "a screenshot; Esc or B quits.\n";
            return 0;
        }
        std::cerr << "seaward-result: takes no arguments (try --help)\n";
        return 2;
    }
    // A failure ends as a message and status 1, while 2 is kept for wrong arguments.
    try {
        return showResult();
    } catch (const std::exception& e) {
        std::cerr << "seaward-result: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "seaward-result: an unexpected failure\n";
    }
    return 1;
}
