/*
 * Turns the arguments into Options, or into an exit status when the run is to end here. Some
 * options are written straight into Options by the parser; others go to locals that are copied
 * after a successful parse, so that an optional setting stays unset unless it was given. The
 * handles kept from registration tie options to each other and later tell which settings came from
 * the command line. refuseOptions then judges the finished whole.
 */
#include "frontend/common/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "frontend/common/option_checks.h"

namespace seaward {
namespace {

// A raw string: its line breaks and indents are part of the text handed to the help's footer.
constexpr const char* kControls = R"(Controls:
  4 / 6      face and sail left / right (the arrow keys too)
  8 / 2      up / down (the arrow keys too)
  S          stop and restart the ship: a capital, with Shift or Caps Lock
  space      fire a torpedo
  Q          give up the game: a capital, with Shift or Caps Lock
  joystick   axes steer; button A fires, button B stops and restarts
  The keypad's digits steer with Num Lock on or off.
Window keys (the game never sees them):
  F1  help card        F2  sound off / on     F3 F4  volume down / up
  F5  screen effects   F6  integer scaling    F11, Alt+Enter  fullscreen
  F12 4:3 screenshot   P, Esc, Pause  pause / go on
  Every change is kept in $XDG_CONFIG_HOME/seaward/settings.ini (else
  ~/.config/seaward/); the options above change it for one run only.
The window opens on a card of the keys; the key that clears it is not the game's.
Key scripts (--keys): one line per event, "N KEY" (KEY one character or "space"),
  "N stick X Y", "N button A|B"; N is the keyboard reading it comes before; "#" comments.)";

// A validator answers with an empty string to accept and a message to refuse. "nan", "inf" and an
// overflowing "1e999" are refused; text that is no number gives 0 here and is left to the parser's
// own conversion.
const CLI::Validator kFinite(
    [](std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return std::isfinite(value) ? std::string() : "not a finite number: " + text;
    },
    "FINITE");

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    CLI::App app{"Seaward: a ship, thirteen sea sections, a volcano and a cavern."};
    app.footer(kControls);
    app.set_version_flag("--version", std::string("seaward ") + SEAWARD_VERSION);

    // Here and in the locals below, an empty string after parsing means the option was not given.
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder with IMAGES.MVT, MORVANTE.TXT and DATA.TXT (default: the current one "
                   "when it holds IMAGES.MVT, else the player's own folder)");
    std::string mainProgram;
    app.add_option("--main-program", mainProgram,
                   "The program to start at the game end (default: MORVANTE in the data folder)");

    // The handle is kept because --trace needs this flag and --replay excludes it.
    auto* headless =
        app.add_flag("--headless", o.headless, "Run without a window, from a key script");
    std::string keys, screenshot, state, record, trace;
    auto* keysOpt = app.add_option("--keys", keys, "Key script to play, headless or in the window")
                        ->check(CLI::ExistingFile);
    // Taken signed so that a negative count is refused rather than wrapped.
    long long maxReads = 0;
    auto* maxReadsOpt =
        app.add_option("--max-reads", maxReads, "Stop cleanly after N keyboard readings")
            ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "Write what the player sees at the end as a PNG");
    app.add_option("--state", state, "Write the game state at the end as JSON");
    app.add_option("--trace", trace, "Write a line of the game state per keyboard reading")
        ->needs(headless);
    auto* autopilotOpt =
        app.add_flag("--autopilot", o.autopilot,
                     "Let the autopilot play: headless, or in the window as a demo until a key");
    std::string noiseKeys;
    app.add_option("--noise-keys", noiseKeys,
                   "Key script typed on top of the autopilot's keys, to test how it copes")
        ->check(CLI::ExistingFile)
        ->needs(autopilotOpt);
    app.add_option("--campaigns", o.campaigns, "Campaigns the autopilot completes")
        ->check(CLI::Range(1, 1000))
        ->needs(autopilotOpt);
    // Exclusion works both ways, so the pair is refused in whichever order it is typed.
    keysOpt->excludes(autopilotOpt);

    app.add_option("--speed", o.speed, "Pace relative to the PC's")->check(CLI::Range(0.1, 20.0));
    auto* scaleOpt = app.add_option("--scale", o.scale, "Window size as a multiple of 320x240")
                         ->check(CLI::Range(1, 16));
    // The name after "!" stores false in the same variable. Both spellings count as this option,
    // so its handle tells that a choice was made, whichever it was.
    auto* integerOpt =
        app.add_flag("--integer-scale,!--no-integer-scale", o.integerScale,
                     "Every page pixel k columns by the whole rows nearest 4:3 (5 by 6 is exact: "
                     "1600x1200), k as large as the window allows");
    auto* fullscreenOpt =
        app.add_flag("--fullscreen,!--windowed", o.fullscreen, "Start in fullscreen, or not");
    auto* effectsOpt = app.add_flag("--screen-effects,!--no-screen-effects", o.screenEffects,
                                    "Scan lines between the rows of a large picture, or none");
    auto* volumeOpt =
        app.add_option("--volume", o.volume, "Speaker volume 0-100")->check(CLI::Range(0, 100));
    auto* muteOpt = app.add_flag("--mute,!--sound", o.mute, "No sound, or sound");
    bool noArrowKeys = false, noStartCard = false, arrowKeys = false;
    auto* noArrowOpt =
        app.add_flag("--no-arrow-keys", noArrowKeys,
                     "The arrow keys do not steer (by default they do, like 4, 6, 8 and 2)");
    // Its variable is not read later: the flag matters for being present, which its handle tells,
    // and for excluding its opposite.
    auto* arrowOpt = app.add_flag("--arrow-keys", arrowKeys, "The arrow keys steer");
    noArrowOpt->excludes(arrowOpt);
    app.add_flag("--no-start-card", noStartCard,
                 "Start the game at once, without the card of keys (--keys and --autopilot do)");
    app.add_option("--record", record, "Record the session's keys and joystick as a key script");
    std::string replay, screenshotDir;
    auto* replayOpt =
        app.add_option("--replay", replay,
                       "Watch a recorded game in the window (a key script); writes nothing")
            ->check(CLI::ExistingFile);
    // excludes returns the option it is called on, which lets the three rules be chained.
    replayOpt->excludes(headless)->excludes(keysOpt)->excludes(autopilotOpt);
    app.add_option("--screenshot-dir", screenshotDir,
                   "Folder for F12's screenshots (default: Seaward in the pictures folder)");

    // Ranges let NaN through: every number option refuses it and the infinities outright.
    for (CLI::Option* option : app.get_options())
        if (option->get_type_name().rfind("FLOAT", 0) == 0) option->check(kFinite);

    try {
        // --help and --version arrive as exceptions too, with status 0; exit prints what each case
        // calls for. The parser's various error codes all become 2. The options returned here are
        // incomplete, as the locals have not been copied.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        parsed.exitStatus = status == 0 ? 0 : 2;
        return parsed;
    }
    // Taken before the fallback to ".", after which a given folder could not be told from the
    // default.
    o.dataDirGiven = !dataDir.empty();
    o.dataDir = dataDir.empty() ? std::filesystem::path(".") : std::filesystem::path(dataDir);
    if (!mainProgram.empty()) o.mainProgram = mainProgram;
    if (!keys.empty()) o.keys = keys;
    if (!noiseKeys.empty()) o.noiseKeys = noiseKeys;
    // The handle is asked, not the value, because 0 is a count the player may give. The cast
    // cannot wrap, as the parser has refused negative numbers.
    if (*maxReadsOpt) o.maxReads = static_cast<std::uint64_t>(maxReads);
    if (!screenshot.empty()) o.screenshot = screenshot;
    if (!state.empty()) o.state = state;
    if (!record.empty()) o.record = record;
    // Steering by arrows is on unless refused, so --arrow-keys changes nothing here and only shows
    // up in given.
    o.arrowKeys = !noArrowKeys;
    if (!replay.empty()) o.replay = replay;
    if (!screenshotDir.empty()) o.screenshotDir = screenshotDir;
    // The order must follow the fields of given, since nothing here names them. An option converts
    // to bool only explicitly, hence the "? true : false"; the || does the same for the last
    // entry, where either arrow flag counts.
    o.given = {*scaleOpt ? true : false,      *integerOpt ? true : false,
               *fullscreenOpt ? true : false, *effectsOpt ? true : false,
               *volumeOpt ? true : false,     *muteOpt ? true : false,
               *noArrowOpt || *arrowOpt};
    o.startCard = !noStartCard;
    if (!trace.empty()) o.trace = trace;
    // Comes last because it needs each option in place. A refusal sets status 2, and the options
    // are still returned with it.
    if (const auto why = refuseOptions(o)) {
        std::cerr << "seaward: " << *why << "\n";
        parsed.exitStatus = 2;
    }
    return parsed;
}

}  // namespace seaward
