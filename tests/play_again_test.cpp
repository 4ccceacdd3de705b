// A game played again from the result screen keeps the window's options and the main program.
#include "frontend/common/play_again.h"

#include <gtest/gtest.h>

#include "frontend/common/command_line.h"

namespace seaward {
namespace {

// The arguments make the whole round trip here: joined into one string, split again and parsed as
// a command line. The program name goes in front because argv carries it as its first entry.
Options parsedAgain(const std::vector<std::string>& arguments) {
    std::vector<std::string> args{"seaward"};
    for (const std::string& a : splitArguments(joinArguments(arguments))) args.push_back(a);
    std::vector<const char*> argv;
    // These pointers lead into the strings of args, so args must be complete first; a later
    // push_back could move the strings and leave the pointers dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    const ParsedCommandLine parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(parsed.exitStatus);
    return parsed.options;
}

TEST(PlayAgain, KeepsTheWindowsOptionsAndTheMainProgram) {
    // Default options give no arguments at all, so an untouched game is played again with an empty
    // list.
    EXPECT_TRUE(playAgainArguments(Options{}).empty());
    std::vector<Options> cases(4);
    cases[0].speed = 2.5, cases[0].settings.mute = true;
    cases[1].settings.scale = 4, cases[1].settings.integerScale = true;
    cases[1].settings.volume = 0;
    cases[2].settings.fullscreen = true, cases[2].settings.arrowKeys = false;
    cases[2].speed = 0.1, cases[2].startCard = false;
    cases[3].mainProgram = "/opt/suite/MORVANTE", cases[3].settings.volume = 100;
    cases[3].settings.screenEffects = true, cases[3].screenshotDir = "/shots";
    for (const Options& o : cases) {
        const Options again = parsedAgain(playAgainArguments(o));
        EXPECT_EQ(again.speed, o.speed);
        EXPECT_TRUE(again.settings == o.settings);
        EXPECT_EQ(again.startCard, o.startCard);
        EXPECT_EQ(again.mainProgram, o.mainProgram);
        EXPECT_EQ(again.screenshotDir, o.screenshotDir);
        // What belongs to one run only is not played again.
        EXPECT_FALSE(again.headless || again.record || again.keys || again.dataDirGiven);
    }
}

TEST(PlayAgain, ArgumentsSurviveTheEnvironment) {
    // The path holds a space and a comma, so a plain join and split on either would give four
    // entries instead of three.
    const std::vector<std::string> args{"--main-program", "/a b/c,d", "--mute"};
    EXPECT_EQ(splitArguments(joinArguments(args)), args);
    EXPECT_TRUE(splitArguments("").empty());
}

}  // namespace
}  // namespace seaward
