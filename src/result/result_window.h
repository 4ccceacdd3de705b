#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/settings.h"
#include "frontend/sdl/video.h"
#include "services/screen.h"

namespace seaward {

enum class ResultChoice { PlayAgain, Quit };

// How the screen looks, from the options a game played again keeps: asked for over the
// kept settings, as the game's own command line is.
using ResultLook = SettingsOverrides;
ResultLook lookFromArguments(const std::vector<std::string>& playAgain);
// The settings the screen opens with.
Settings resultSettings(const ResultLook& look, const Settings& kept);

// The row of a list of count chosen after stepping from selected (Up -1, Down +1): past
// either end the choice comes round to the other.
std::size_t stepChoice(std::size_t selected, int step, std::size_t count);

struct ResultScreenParts {
    // The page with the replay of that row of the list marked.
    std::function<Page(std::size_t selected)> page;
    int background = 0;
    std::vector<std::filesystem::path> replays;  // in the order the page lists them
    // Starts the game on a replay, in fullscreen or not as this screen is: its process, or
    // -1 when it could not start.
    std::function<pid_t(const std::filesystem::path&, bool fullscreen)> watch;
};

struct ResultOutcome {
    ResultChoice choice = ResultChoice::Quit;
    bool fullscreen = false;  // as the player left the screen
};

// Shows the result in a window, drawn by the processor like the game's, until the player
// plays again or quits. Empty when no window can be opened here.
std::optional<ResultOutcome> showResultWindow(const ResultScreenParts& parts,
                                              const ResultLook& look);

}  // namespace seaward
