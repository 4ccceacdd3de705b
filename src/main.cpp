#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/command_line.h"
#include "frontend/common/end_files.h"
#include "frontend/common/first_item.h"
#include "frontend/common/hand_over.h"
#include "frontend/common/option_checks.h"
#include "frontend/common/play_again.h"
#include "frontend/common/player_folder.h"
#include "frontend/headless/headless_run.h"
#include "frontend/headless/practice_run.h"
#include "frontend/headless/verify_run.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"

#ifdef SEAWARD_HAVE_SDL
#include "frontend/sdl/window_run.h"
#else
#include "frontend/common/window_program.h"
#endif

using namespace seaward;

namespace {

// Takes the report by value because a failed hand-over replaces its result before it is saved and
// printed.
int finish(RunReport run, const Options& options) {
    switch (run.result.outcome) {
        case Outcome::HandedOver: {
            ::setenv(kPlayAgainVariable, joinArguments(playAgainArguments(options)).c_str(), 1);
            // Back here only when the main program could not be started: the state says so.
            run.result = {Outcome::Error, startMainProgram(run.result.message, options.dataDir)};
            // Written after the failed start, so the file carries the error instead of the
            // hand-over.
            writeStateFile(options, run);
            std::cerr << "seaward: " << run.result.message << "\n";
            return 1;
        }
        case Outcome::Stopped:
            return 0;
        case Outcome::Error:
            std::cerr << "seaward: " << run.result.message << "\n";
            return 1;
    }
    return 1;
}

// The assets a replay is checked or a practice played on when no folder was named: the
// current folder's when it holds them, as for a game, else the installation's own (a player's
// folder links to them), which nothing lays out or writes.
std::filesystem::path assetsDataDir(const Options& options) {
    std::error_code ec;
    if (options.dataDirGiven || std::filesystem::is_regular_file("IMAGES.MVT", ec))
        return options.dataDir;
    if (const auto installation = findInstallation(ownExecutable()))
        return installation->sharedData;
    return options.dataDir;
}

int verify(const Options& options) {
    const Verification v = verifyReplay(*options.verify, assetsDataDir(options));
    std::cout << v.json << std::endl;
    if (!v.problem.empty()) std::cerr << "seaward: " << v.problem << "\n";
    return v.exitStatus;
}

#ifdef SEAWARD_HAVE_SDL
// The window is the game's, named as its desktop entry, though this program is
// seaward-window; what it starts afterwards names its own windows.
RunReport runNamedWindow(Options& options) {
    const char* kClassVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};
    std::vector<const char*> named;
    for (const char* variable : kClassVariables)
        if (!std::getenv(variable) && ::setenv(variable, "seaward", 0) == 0)
            named.push_back(variable);
    struct Unname {
        std::vector<const char*>& named;
        ~Unname() {
            for (const char* variable : named) ::unsetenv(variable);
        }
    } unname{named};
    return runWindowed(options);
}
#endif

}  // namespace

// The game's own data gone from where it is installed (and none here): nothing in the game
// can mend that, the package must be installed again.
std::optional<std::string> missingInstallation(const Options& options) {
    std::error_code ec;
    if (options.dataDirGiven || std::filesystem::is_regular_file("IMAGES.MVT", ec)) return {};
    const std::filesystem::path self = ownExecutable();
    if (findInstallation(self)) return {};
    const std::filesystem::path shared =
        (self.parent_path() / ".." / "share" / "seaward").lexically_normal();
    return "The game's data is missing:\n" + shared.string() +
           " should hold IMAGES.MVT and MORVANTE.TXT.\nInstall the package seaward again (as "
           "root: apt-get install --reinstall seaward).";
}

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    Options options = parsed.options;
#ifndef SEAWARD_HAVE_SDL
    // Before anything is played or laid out, --autopilot and --keys alike: a run with a
    // window is the window program's from its start.
    if (!options.headless && !options.verify) {
#ifdef SEAWARD_WINDOW_PROGRAM
        const std::string why = becomeWindowProgram(argv);
        std::cerr << "seaward: " << why << "\n";
#else
        std::cerr << "seaward: this build has no window; use --headless\n";
#endif
        return 2;
    }
#endif
    try {
        if (options.verify) return verify(options);
        if (options.practice) {
            options.dataDir = assetsDataDir(options);
            if (const auto why = refuseDiagnosticsOverGameFiles(options)) {
                std::cerr << "seaward: " << *why << "\n";
                return 2;
            }
            if (options.headless) return finish(runPracticeHeadless(options), options);
#ifdef SEAWARD_HAVE_SDL
            return finish(runNamedWindow(options), options);
#endif
        }
        if (const auto why = missingInstallation(options)) {
            std::string line = *why;
            std::replace(line.begin(), line.end(), '\n', ' ');
            std::cerr << "seaward: " << line << "\n";
#ifdef SEAWARD_HAVE_SDL
            if (!options.headless) showStartProblem(*why);
#endif
            return 1;
        }
        if (!options.dataDirGiven)
            if (const auto folder = choosePlayFolder()) options.dataDir = *folder;
        // Reached once, then used through its descriptor, so no swap of a name on the way
        // changes where the game reads, writes or what it starts.
        playInFolder(options.dataDir, reachFolder(options.dataDir));
        keepLocksForHandOver();
        if (const auto why = refuseDiagnosticsOverGameFiles(options)) {
            std::cerr << "seaward: " << *why << "\n";
            return 2;
        }
        refuseDataWithoutItem(options.dataDir);
        if (options.headless) {
            const RunReport run = runHeadless(options);
            if (options.autopilot)
                std::cerr << "seaward: autopilot: " << run.campaigns << " campaigns, "
                          << run.shipsLostByAutopilot << " ships lost, " << run.keyReads
                          << " readings\n";
            if (run.shortOfCampaigns && run.result.outcome != Outcome::Error) {
                std::cerr << "seaward: the autopilot completed " << run.campaigns << " of "
                          << options.campaigns << " campaigns\n";
                return 3;
            }
            return finish(run, options);
        }
#ifdef SEAWARD_HAVE_SDL
        return finish(runNamedWindow(options), options);
#else
        return 2;
#endif
    } catch (const std::invalid_argument& e) {
        std::cerr << "seaward: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "seaward: " << e.what() << "\n";
        return 1;
    }
}
