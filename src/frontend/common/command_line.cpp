/*
 * Turns the program's arguments into Options, or into an exit status when the run is to end at
 * once. One table, kRows, drives the work: it declares the options to CLI11, relates them to each
 * other and supplies the list that commandLineOptions hands out. Parsing fills a Raw, whose plain
 * values takeValues then converts, keeping "not given" apart from "given as zero or false".
 * parseCommandLine runs these steps in a fixed order and ends with refuseOptions, which judges the
 * finished Options.
 */
#include "frontend/common/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <variant>

#include "frontend/common/option_checks.h"
#include "frontend/common/settings.h"

namespace seaward {
namespace {

constexpr std::string_view kSummary =
    "Seaward: a ship, thirteen sea sections, a volcano and a cavern.";

// The game's keys as they are bound; the rest of the controls follow.
std::string gameControls(const GameKeyBindings& k) {
    // Default bindings, to tell which keys the player has changed. An unchanged key is shown by
    // its label, such as "space", a changed one as it is bound: with left bound to "a" the first
    // row starts "a / 6".
    const GameKeyBindings standard;
    const auto shown = [&](std::string GameKeyBindings::*key, const char* asDefault) {
        return k.*key == standard.*key ? std::string(asDefault) : k.*key;
    };
    const auto line = [](std::string keys, const std::string& what) {
        // Pads the keys to a column of 11, or to one blank past them when they are longer: "4 / 6"
        // gets six blanks, a text of 14 characters gets one.
        keys.resize(std::max<std::size_t>(keys.size() + 1, 11), ' ');
        return "  " + keys + what + "\n";
    };
    // Said only while the key is still the standard one; the note would not fit another key.
    const char* capital = ": a capital, with Shift or Caps Lock";
    return "Controls:\n" +
           line(shown(&GameKeyBindings::left, "4") + " / " + shown(&GameKeyBindings::right, "6"),
                "face and sail left / right (the arrow keys too)") +
           line(shown(&GameKeyBindings::up, "8") + " / " + shown(&GameKeyBindings::down, "2"),
                "up / down (the arrow keys too)") +
           line(shown(&GameKeyBindings::stop, "S"), std::string("stop and restart the ship") +
                                                        (k.stop == standard.stop ? capital : "")) +
           line(shown(&GameKeyBindings::fire, "space"), "fire a torpedo") +
           line(shown(&GameKeyBindings::giveUp, "Q"),
                std::string("give up the game") + (k.giveUp == standard.giveUp ? capital : ""));
}

// Begins with the joystick's row, indented like those of gameControls, because it is appended
// straight after the last of them.
constexpr std::string_view kControls =
    R"(  joystick   axes steer; button A fires, button B stops and restarts
  The keypad's digits steer with Num Lock on or off.
Window keys (the game never sees them):
  F1  help card        F2  sound off / on     F3 F4  volume down / up
  F5  screen effects   F6  integer scaling    F11, Alt+Enter  fullscreen
  F12 4:3 screenshot   P, Esc, Pause  pause / go on
  Every change is kept in $XDG_CONFIG_HOME/seaward/settings.ini (else
  ~/.config/seaward/); the options above change it for one run only. Its [keys]
  bind the game's keys too: left, right, up, down, stop, fire, give-up.
The window opens on a card of the keys; the key that clears it is not the game's.
Practice (--practice, or F7 on the start card): the ships never run out, Backspace
  goes back 5 seconds, Esc or Q ends it; nothing of the game's is written.
Key scripts (--keys): one line per event, "N KEY" (KEY one character or "space"),
  "N stick X Y", "N button A|B"; N is the keyboard reading it comes before; "#" comments.)";

// What the parser fills before the values become Options.
struct Raw {
    // Values that need no conversion land here directly; takeValues moves it out and fills in the
    // rest.
    Options o;
    // An empty string means the option was not given: takeValues then leaves the matching field of
    // Options alone, except for dataDir, which gets a fallback.
    std::string dataDir, mainProgram, keys, noiseKeys, screenshot, state, trace, tones, record,
        replay, screenshotDir, verify;
    // Taken signed so that a negative count is refused rather than wrapped.
    long long maxReads = 0;
    bool noArrowKeys = false, arrowKeys = false, noStartCard = false;
    // The window's settings, asked for over the kept ones only when named.
    int scale = 0, volume = 0;
    bool integerScale = false, fullscreen = false, screenEffects = false, mute = false;
};

// Where a value lands: a flag when it is a bool, else an option taking one value.
using Target = std::variant<std::string Raw::*, long long Raw::*, bool Raw::*, int Raw::*,
                            bool Options::*, int Options::*, double Options::*>;

// The bounds are doubles so that one type serves whole and fractional options; declare casts them
// back to int where the target is an int.
struct Check {
    enum Kind { None, ExistingFile, NonNegative, Range } kind = None;
    double min = 0, max = 0;  // for a Range
};

// Targets are pointers to members, not addresses, so the constant table can serve a fresh Raw at
// each parse. Names in needs and excludes must be spelled as CLI11 knows them, dashes included;
// unused places in excludes stay empty and are skipped.
struct Row {
    CommandLineOption shown;
    Target target;
    Check check = {};
    std::string_view needs = {};                    // an option it comes only with
    std::array<std::string_view, 3> excludes = {};  // options it cannot come with
};

// The one table of the game's options, in the order --help lists them.
const Row kRows[] = {
    {{"--data-dir", "DIR",
      "Folder with IMAGES.MVT, MORVANTE.TXT and DATA.TXT (default: the current one when it "
      "holds IMAGES.MVT, else the player's own folder)"},
     &Raw::dataDir},
    {{"--main-program", "FILE",
      "The program to start at the game end (default: MORVANTE in the data folder)"},
     &Raw::mainProgram},
    {{"--headless", "", "Run without a window, from a key script"}, &Options::headless},
    {{"--keys", "FILE", "Key script to play, headless or in the window"},
     &Raw::keys,
     {Check::ExistingFile},
     {},
     {"--autopilot"}},
    {{"--max-reads", "N", "Stop cleanly after N keyboard readings"},
     &Raw::maxReads,
     {Check::NonNegative}},
    {{"--screenshot", "FILE", "Write what the player sees at the end as a PNG"}, &Raw::screenshot},
    {{"--state", "FILE", "Write the game state at the end as JSON"}, &Raw::state},
    {{"--trace", "FILE", "Write a line of the game state per keyboard reading"},
     &Raw::trace,
     {},
     "--headless"},
    {{"--tones", "FILE", "Write a line per call of the tone service"},
     &Raw::tones,
     {},
     "--headless"},
    {{"--autopilot", "",
      "Let the autopilot play: headless, or in the window as a demo until a key"},
     &Options::autopilot},
    {{"--noise-keys", "FILE",
      "Key script typed on top of the autopilot's keys, to test how it copes"},
     &Raw::noiseKeys,
     {Check::ExistingFile},
     "--autopilot"},
    {{"--campaigns", "N", "Campaigns the autopilot completes"},
     &Options::campaigns,
     {Check::Range, 1, 1000},
     "--autopilot"},
    {{"--speed", "X", "Pace relative to the PC's"}, &Options::speed, {Check::Range, 0.1, 20.0}},
    {{"--scale", "N", "Window size as a multiple of 320x240"}, &Raw::scale, {Check::Range, 1, 16}},
    {{"--integer-scale,!--no-integer-scale", "",
      "Every page pixel k columns by the whole rows nearest 4:3 (5 by 6 is exact: "
      "1600x1200), k as large as the window allows"},
     &Raw::integerScale},
    {{"--fullscreen,!--windowed", "", "Start in fullscreen, or not"}, &Raw::fullscreen},
    {{"--screen-effects,!--no-screen-effects", "",
      "Scan lines between the rows of a large picture, or none"},
     &Raw::screenEffects},
    {{"--volume", "N", "Speaker volume 0-100"}, &Raw::volume, {Check::Range, 0, 100}},
    {{"--mute,!--sound", "", "No sound, or sound"}, &Raw::mute},
    {{"--no-arrow-keys", "",
      "The arrow keys do not steer (by default they do, like 4, 6, 8 and 2)"},
     &Raw::noArrowKeys,
     {},
     {},
     {"--arrow-keys"}},
    {{"--arrow-keys", "", "The arrow keys steer"}, &Raw::arrowKeys},
    {{"--no-start-card", "",
      "Start the game at once, without the card of keys (--keys and --autopilot do)"},
     &Raw::noStartCard},
    {{"--record", "FILE", "Record the session's keys and joystick as a key script"}, &Raw::record},
    {{"--replay", "FILE", "Watch a recorded game in the window (a key script); writes nothing"},
     &Raw::replay,
     {Check::ExistingFile},
     {},
     {"--headless", "--keys", "--autopilot"}},
    {{"--screenshot-dir", "DIR",
      "Folder for F12's screenshots (default: Seaward in the pictures folder)"},
     &Raw::screenshotDir},
    {{"--verify", "FILE",
      "Play a replay headless on the assets of --data-dir (else the installed ones) and print "
      "as one JSON line whether it reaches what it claims (exit 0 it does, 1 it does not, 2 no "
      "replay or other assets)"},
     &Raw::verify,
     {},
     {},
     {"--keys", "--autopilot", "--replay"}},
    {{"--practice", "",
      "Practice: the ships never run out, Backspace goes back 5 seconds, nothing of the game's "
      "is written"},
     &Options::practice,
     {},
     {},
     {"--autopilot", "--replay", "--verify"}},
    {{"--section", "N", "Practice from this sea section (1-13)"},
     &Options::practiceSection,
     {Check::Range, 1, 13},
     "--practice"},
    {{"--cavern", "", "Practice from the cavern stage, as after a dive"},
     &Options::practiceCavern,
     {},
     "--practice",
     {"--section"}},
};

// A CLI11 validator answers with an empty string to accept and a message to refuse. strtod reads
// "nan" and "inf" as numbers and turns 1e999 into infinity, so all three are refused. Text that is
// no number gives 0 and passes here; the conversion to the option's type has to refuse it.
const CLI::Validator kFinite(
    [](std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return std::isfinite(value) ? std::string() : "not a finite number: " + text;
    },
    "FINITE");

// Two overloads, chosen by the class the member belongs to, let declare treat a field of Raw and
// one of the Options inside it alike.
template <typename T>
T& field(Raw& raw, T Raw::*member) {
    return raw.*member;
}
template <typename T>
T& field(Raw& raw, T Options::*member) {
    return raw.o.*member;
}

// Hands CLI11 a reference into raw, which is written only when the arguments are parsed, so raw
// must stay in place until then.
void declare(CLI::App& app, Raw& raw, const Row& row) {
    const std::string names(row.shown.names), help(row.shown.help);
    const auto bind = [&](auto& value) -> CLI::Option* {
        using Value = std::remove_reference_t<decltype(value)>;
        // Decided at compile time, since each target type gets its own copy of the lambda. A bool
        // becomes a flag without a value; a name written with "!" sets it to false, so
        // "--mute,!--sound" is one option with two spellings.
        if constexpr (std::is_same_v<Value, bool>) {
            return app.add_flag(names, value, help);
        } else {
            CLI::Option* option = app.add_option(names, value, help);
            // The range's own type names it in --help and in the message: INT or FLOAT.
            if (row.check.kind == Check::Range) {
                if constexpr (std::is_same_v<Value, int>)
                    option->check(CLI::Range(static_cast<int>(row.check.min),
                                             static_cast<int>(row.check.max)));
                else
                    option->check(CLI::Range(row.check.min, row.check.max));
            }
            return option;
        }
    };
    // visit picks the overload of field, and with it the value type that bind sees, from what the
    // row's target holds.
    CLI::Option* option =
        std::visit([&](auto member) { return bind(field(raw, member)); }, row.target);
    if (row.check.kind == Check::ExistingFile) option->check(CLI::ExistingFile);
    if (row.check.kind == Check::NonNegative) option->check(CLI::NonNegativeNumber);
}

// Step 1: every option of the table, bound to where its value lands.
void declareOptions(CLI::App& app, Raw& raw) {
    for (const Row& row : kRows) declare(app, raw, row);
}

// Step 2: what an option needs and what it cannot come with, once all are declared.
void relateOptions(CLI::App& app) {
    // Needs a second pass because a row may name an option further down: --keys excludes
    // --autopilot, which comes later in the table.
    for (const Row& row : kRows) {
        // A row can list several spellings, and the first is enough to find it: "--mute,!--sound"
        // is looked up as "--mute". Without a comma find gives npos and the whole name is taken.
        // An unknown name makes get_option throw, here and for the names below.
        CLI::Option* option =
            app.get_option(std::string(row.shown.names.substr(0, row.shown.names.find(','))));
        // Works one way: --trace asks for --headless, while --headless may come alone.
        if (!row.needs.empty()) option->needs(app.get_option(std::string(row.needs)));
        // CLI11 records an exclusion on both options, so one of the two rows is enough to name it.
        for (const std::string_view other : row.excludes)
            if (!other.empty()) option->excludes(app.get_option(std::string(other)));
    }
}

// Step 3: ranges let NaN through: every number option refuses it and the infinities outright.
void refuseNonFinite(CLI::App& app) {
    // Only the start of the type name is compared, because CLI11 appends the names of the option's
    // validators to it. This has to follow declareOptions, which creates the options.
    for (CLI::Option* option : app.get_options())
        if (option->get_type_name().rfind("FLOAT", 0) == 0) option->check(kFinite);
}

// Step 4: the parsed values as the run's Options.
Options takeValues(const CLI::App& app, Raw raw) {
    // Only the nested Options is moved from; the other fields of raw are still read below.
    Options o = std::move(raw.o);
    // Counts uses on the command line, under either spelling: --sound makes named("--mute") true,
    // with the value false.
    const auto named = [&](const char* name) { return app.count(name) > 0; };
    // Kept apart from dataDir, whose fallback "." would otherwise look like a folder the player
    // had asked for.
    o.dataDirGiven = !raw.dataDir.empty();
    o.dataDir =
        raw.dataDir.empty() ? std::filesystem::path(".") : std::filesystem::path(raw.dataDir);
    if (!raw.mainProgram.empty()) o.mainProgram = raw.mainProgram;
    if (!raw.keys.empty()) o.keys = raw.keys;
    if (!raw.noiseKeys.empty()) o.noiseKeys = raw.noiseKeys;
    // Asks whether the option was named, not whether it is nonzero, so that --max-reads 0 counts
    // as a limit. The NonNegative check has refused negative values by now, so the cast cannot
    // wrap.
    if (named("--max-reads")) o.maxReads = static_cast<std::uint64_t>(raw.maxReads);
    if (!raw.screenshot.empty()) o.screenshot = raw.screenshot;
    if (!raw.state.empty()) o.state = raw.state;
    if (!raw.record.empty()) o.record = raw.record;
    if (!raw.replay.empty()) o.replay = raw.replay;
    if (!raw.verify.empty()) o.verify = raw.verify;
    if (!raw.screenshotDir.empty()) o.screenshotDir = raw.screenshotDir;
    // Leaves a setting empty unless it was named, so that --volume 0 differs from no --volume at
    // all and the player's kept value is not overridden by Raw's zero.
    const auto asked = [&](const char* name, auto value) {
        return named(name) ? std::optional(value) : std::nullopt;
    };
    // The values go in by position, so their order must follow the fields of settings. The arrow
    // keys have two options for one setting: --no-arrow-keys gives false, --arrow-keys gives true,
    // neither gives nothing. The table forbids both together.
    o.settings = {asked("--scale", raw.scale),
                  asked("--integer-scale", raw.integerScale),
                  asked("--fullscreen", raw.fullscreen),
                  asked("--screen-effects", raw.screenEffects),
                  asked("--volume", raw.volume),
                  asked("--mute", raw.mute),
                  named("--no-arrow-keys") || named("--arrow-keys")
                      ? std::optional(!raw.noArrowKeys)
                      : std::nullopt};
    o.startCard = !raw.noStartCard;
    if (!raw.trace.empty()) o.trace = raw.trace;
    if (!raw.tones.empty()) o.tones = raw.tones;
    return o;
}

}  // namespace

// In table order. --help and --version are not among them, as CLI11 is given those outside the
// table.
std::vector<CommandLineOption> commandLineOptions() {
    std::vector<CommandLineOption> options;
    for (const Row& row : kRows) options.push_back(row.shown);
    return options;
}

std::string_view commandLineSummary() {
    return kSummary;
}
// Uses the standard bindings, so the text does not depend on a player's settings file, unlike the
// footer that --help prints.
std::string commandLineFooter() {
    return gameControls({}) + std::string(kControls);
}

// On a parse error, and equally on --help or --version, only exitStatus is set and options keep
// their defaults. When refuseOptions objects, options are filled but exitStatus is 2, so a caller
// must look at exitStatus first.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CLI::App app{std::string(kSummary)};
    // The keys as this player has bound them, read only when --help asks.
    app.footer([] {
        return gameControls(readSettings(settingsFile()).settings.gameKeys) +
               std::string(kControls);
    });
    app.set_version_flag("--version", std::string("seaward ") + SEAWARD_VERSION);
    // Declared before the options are bound to it and moved from only after the parse, since CLI11
    // writes through references to its fields.
    Raw raw;
    // The order matters: relations and the finite check look up options that must already exist,
    // and all of it must be in place before parse.
    declareOptions(app, raw);
    relateOptions(app);
    refuseNonFinite(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too. exit prints the text or the error
        // and returns 0 for those two; CLI11's various error codes are all folded into 2.
        const int status = app.exit(e);
        parsed.exitStatus = status == 0 ? 0 : 2;
        return parsed;
    }
    parsed.options = takeValues(app, std::move(raw));
    // Judges the converted values, after CLI11 has checked each option and its relations, and
    // reports on standard error under the program's name.
    if (const auto why = refuseOptions(parsed.options)) {
        std::cerr << "seaward: " << *why << "\n";
        parsed.exitStatus = 2;
    }
    return parsed;
}

}  // namespace seaward
