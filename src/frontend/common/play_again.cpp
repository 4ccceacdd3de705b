/*
 * Turns a run's options back into command-line arguments, leaving out values that equal the
 * defaults, and packs such a list into one string and back. The packed form ends every argument
 * with a line feed, and the joining and splitting functions must agree on that.
 */
#include "frontend/common/play_again.h"

#include <filesystem>
#include <sstream>

namespace seaward {

// Paths are made absolute so that they still hold for a process started in another directory. The
// data folder and the limit on key readings are not passed on.
std::vector<std::string> playAgainArguments(const Options& options) {
    const Options defaults;
    std::vector<std::string> args;
    if (options.mainProgram)
        args.insert(args.end(),
                    {"--main-program", std::filesystem::absolute(*options.mainProgram).string()});
    if (options.speed != defaults.speed) {
        std::ostringstream speed;
        // 17 significant digits bring any double back exactly; the stream's usual six would turn
        // 1.2345678 into 1.23457.
        speed.precision(17);
        speed << options.speed;
        args.insert(args.end(), {"--speed", speed.str()});
    }
    // What the run asked for that differs from the defaults; the kept settings do the rest.
    const Settings asked = withOverrides(Settings{}, options.settings);
    const Settings standard;
    if (asked.scale != standard.scale)
        args.insert(args.end(), {"--scale", std::to_string(asked.scale)});
    if (asked.volume != standard.volume)
        args.insert(args.end(), {"--volume", std::to_string(asked.volume)});
    if (asked.integerScale) args.push_back("--integer-scale");
    if (asked.fullscreen) args.push_back("--fullscreen");
    if (asked.mute) args.push_back("--mute");
    if (asked.screenEffects) args.push_back("--screen-effects");
    if (options.screenshotDir)
        args.insert(args.end(), {"--screenshot-dir",
                                 std::filesystem::absolute(*options.screenshotDir).string()});
    if (!asked.arrowKeys) args.push_back("--no-arrow-keys");
    if (!options.startCard) args.push_back("--no-start-card");
    return args;
}

std::string joinArguments(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& a : arguments) {
        if (a.find('\n') != std::string::npos) continue;
        joined += a + "\n";
    }
    return joined;
}

// An empty argument survives the round trip: "a\n\n" gives "a" and "". A last line without a line
// feed is taken too, and empty text gives an empty list.
std::vector<std::string> splitArguments(std::string_view joined) {
    std::vector<std::string> arguments;
    while (!joined.empty()) {
        const auto end = joined.find('\n');
        arguments.emplace_back(joined.substr(0, end));
        if (end == std::string_view::npos) break;
        joined.remove_prefix(end + 1);
    }
    return arguments;
}

}  // namespace seaward
