#include "frontend/sdl/window_run.h"

#include <SDL.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/common/diagnostics.h"
#include "frontend/common/end_files.h"
#include "frontend/common/input_relay.h"
#include "frontend/common/kept_settings.h"
#include "frontend/common/key_script.h"
#include "frontend/session/practice.h"
#include "frontend/common/replay_claim.h"
#include "frontend/common/replays.h"
#include "frontend/common/run_report.h"
#include "frontend/common/settings.h"
#include "frontend/sdl/sdl_base.h"
#include "frontend/sdl/sdl_host.h"
#include "frontend/session/game_run.h"
#include "game/game.h"
#include "services/file_replace.h"

namespace seaward {
namespace {

WindowStart windowStart(const Options& o, const Settings& settings) {
    WindowStart start;
    start.settings = settings;
    start.speed = o.speed;
    start.screenshotDir = o.screenshotDir;
    return start;
}

// What the settings file said, on the terminal, over the first picture (notice) and in the
// window's message: a damaged file is left as it is, a game key that clashes keeps its
// default.
struct SettingsSaid {
    std::string notice, message;
};
SettingsSaid settingsSaid(const KeptSettings& kept) {
    SettingsSaid said;
    if (kept.problem()) {
        std::cerr << "seaward: " << *kept.problem()
                  << "; the game starts with the defaults and leaves the file as it is\n";
        said.notice = kept.file().filename().string() + " damaged: defaults";
        said.message = "Your settings file is damaged\n" + *kept.problem() +
                       "\nThe game plays with the defaults. What you change with the window's "
                       "keys is not kept until the file is mended, or removed to start afresh.";
    }
    std::string clashing;
    for (const RefusedKey& r : kept.refused()) {
        std::cerr << "seaward: " << kept.file().string() << ": " << r.message << "\n";
        clashing += (clashing.empty() ? "" : ", ") + r.action;
    }
    if (!clashing.empty())
        said.notice +=
            (said.notice.empty() ? "" : "; ") + clashing +
            (kept.refused().size() > 1 ? " keys clash: defaults" : " key clashes: default");
    return said;
}

// A run cut short by --max-reads keeps its last picture up, for a look or a screenshot.
void holdIfStopped(SdlHost& host, Machine& machine, const RunReport& report) {
    if (report.result.outcome == Outcome::Stopped && !host.closed())
        host.holdLastPicture(machine, "Seaward (stopped: Escape or close to quit)");
}

// The autopilot plays at the normal pace until the player presses a key; a demo game that
// ends plays again.
std::optional<RunReport> playDemoGames(const Options& options, SdlHost& host) {
    DemoParts demo;
    demo.host = [&]() -> Host& { return host; };
    demo.begin = [&](GameRun& run) {
        WindowRun w;
        w.demo = [&run](Machine& m, std::uint64_t n) { run.autopilotTypes(m, n); };
        host.beginRun(std::move(w));
    };
    demo.over = [&](GameRun& run, const RunReport& report) {
        if (host.demoEnded() || host.closed()) return true;
        if (report.result.outcome == Outcome::HandedOver) return false;
        // --max-reads, or a failure: the run ends as a game would.
        writeEndFiles(options, run.machine(), report);
        holdIfStopped(host, run.machine(), report);
        return true;
    };
    RunReport report = playDemo(machineSettings(options), options.campaigns, demo);
    if (host.demoEnded()) return std::nullopt;
    return report;
}

// A recorded game watched under REPLAY: nothing of the game's is written, the player's keys
// do not play, and any of them but the window's ends it.
RunReport watchReplay(const Options& options, SdlHost& host) {
    WindowRun w;
    w.script = loadKeyScript(*options.replay);
    w.replay = true;
    MachineSettings settings = machineSettings(options);
    settings.writesDisabled = true;
    // Where the recording ends before the game does, it stops as the headless host would.
    if (!settings.maxKeyReads) settings.maxKeyReads = readingsAfterScript(w.script);
    host.beginRun(std::move(w));
    GameRun run(settings, host);
    const RunReport report = run.play();
    writeEndFiles(options, run.machine(), report);
    if (!host.closed() && !host.demoEnded()) {
        host.holdLastPicture(run.machine(), "Seaward (replay over: press a key)", true);
    }
    // Watching ends here: the main program is never started.
    RunReport watched;
    watched.result = {report.result.outcome == Outcome::Error ? Outcome::Error : Outcome::Stopped,
                      report.result.message};
    return watched;
}

std::string replayHeader(const RunReport& report) {
    std::ostringstream header;
    header << "# a game played in the window: score " << static_cast<long long>(report.state.score)
           << ", level " << report.state.level
           << "; watch it with seaward --replay, check it with --verify\n";
    return header.str();
}

// Where a replay went: the player's folder, else beside the settings; or why it went nowhere.
struct KeptReplay {
    std::optional<std::filesystem::path> file;
    std::string problem;
};

KeptReplay keepReplay(const std::filesystem::path& dataDir, const std::string& script,
                      const RunReport& report, bool elsewhereToo) {
    std::vector<std::filesystem::path> folders{replaysFolder(dataDir)};
    const std::filesystem::path settings = settingsFile();
    if (elsewhereToo && !settings.empty() && !whyRootKeepsNoSettings(settings))
        folders.push_back(replaysFolder(settings.parent_path()));
    KeptReplay kept;
    for (const std::filesystem::path& folder : folders) {
        try {
            kept.file = saveReplay(folder, script, static_cast<long long>(report.state.score),
                                   report.state.level, std::time(nullptr));
            if (folder != folders.front())
                std::cerr << "seaward: the replay is kept in " << kept.file->string() << "\n";
            return kept;
        } catch (const std::exception& e) {
            kept.problem = e.what();
            std::cerr << "seaward: the replay is not kept: " << e.what() << "\n";
        }
    }
    return kept;
}

// What a player reads when the game's end could not be written: why, what was kept where,
// and what to do.
std::string unsavedMessage(const RunReport& report, const KeptReplay& kept) {
    std::string text = "The game's end could not be saved\n" + report.result.message + "\n\n";
    text += "Score " + std::to_string(static_cast<long long>(report.state.score)) + ", level " +
            std::to_string(report.state.level) + ". ";
    if (kept.file) {
        // Shorter under the home, as a player knows it.
        std::string where = kept.file->string();
        const char* home = std::getenv("HOME");
        const std::string prefix = home && *home ? std::string(home) + "/" : "";
        if (!prefix.empty() && where.rfind(prefix, 0) == 0)
            where = "~/" + where.substr(prefix.size());
        text += "The replay is kept in " + where + "\n";
    } else {
        text += "The replay could not be kept either: " + kept.problem + "\n";
    }
    text +=
        "\nMake the folder writable, or free some disk space, then play again. Escape or "
        "closing the window quits.";
    return text;
}

// A practice under PRACTICE, from the section or the cavern asked for (from the start card,
// the game's own first section); nothing of the game's is written, no main program started.
RunReport practise(const Options& options, SdlHost& host) {
    const PracticeStart start{options.practiceSection, options.practiceCavern};
    Practice practice(machineSettings(options), start);
    practice.outer = &host;
    std::vector<ScriptEvent> delivered;
    WindowRun run;
    run.practice = true;
    run.delivered = &delivered;
    host.beginRun(std::move(run));
    practice.onRewind = [&] { host.rewound(); };
    const RunReport report =
        practice.run(livePracticeSource(host, delivered, [&] { return host.takeRewind(); }));
    finishDiagnostics(report.result.outcome, [&] { writeEndFiles(options, report); });
    if (options.record)
        writeFileAtomically(*options.record, practiceKeysText(start, practice.kept()));
    RunReport ended;
    ended.result = {report.result.outcome == Outcome::Error ? Outcome::Error : Outcome::Stopped,
                    report.result.message};
    return ended;
}

RunReport play(const Options& options, SdlHost& host) {
    if (options.replay) return watchReplay(options, host);
    if (options.practice) return practise(options, host);
    std::ofstream record;
    if (options.record) {
        record = openRecording(*options.record);
        record << recordingHeader("a game in the window") << std::flush;
    }
    if (options.autopilot) {
        if (auto ended = playDemoGames(options, host)) {
            // The demo ended otherwise than by the player: the window closed, or a stop.
            return *ended;
        }
    }
    // --keys plays a script, a recorded game say, in the window; the player may join in.
    std::ostringstream replay;
    WindowRun w;
    w.record = options.record ? &record : nullptr;
    w.keep = &replay;
    if (options.keys) w.script = loadKeyScript(*options.keys);
    w.startCard = options.startCard && !options.keys;
    host.beginRun(std::move(w));
    GameRun run(machineSettings(options), host);
    const RunReport report = run.play();
    if (host.practiceChosen()) return practise(options, host);
    // Where the game ended, so that its replay goes as far even when nothing was pressed.
    const std::string end = scriptEndLine(run.machine().keyReads());
    replay << end;
    if (record.is_open()) record << end << std::flush;
    finishDiagnostics(report.result.outcome,
                      [&] { writeEndFiles(options, run.machine(), report); });
    // Every game played to its end is kept to be watched again, and one whose end could not
    // be saved as well as can be.
    const bool failed = report.result.outcome == Outcome::Error;
    if (report.result.outcome == Outcome::HandedOver || (failed && report.keyReads > 0)) {
        const std::string script =
            replayHeader(report) + replayHeaderFor(options.dataDir, report) + replay.str();
        const KeptReplay kept = keepReplay(options.dataDir, script, report, failed);
        if (failed && !host.closed()) {
            host.holdWithMessage(run.machine(), "Seaward (not saved: Escape or close to quit)",
                                 unsavedMessage(report, kept));
        }
    } else if (failed && !host.closed()) {
        host.holdWithMessage(run.machine(), "Seaward (cannot play: Escape or close to quit)",
                             "The game cannot go on\n" + report.result.message +
                                 "\n\nEscape or closing the window quits.");
    }
    holdIfStopped(host, run.machine(), report);
    return report;
}

}  // namespace

RunReport runWindowed(Options& options) {
    std::string why;
    if (!startVideo(&why)) {
        RunReport noDisplay;
        noDisplay.result = {
            Outcome::Error,
            "no display to open a window on; --headless runs without one (" + why + ")"};
        return noDisplay;
    }
    RunReport result;
    try {
        KeptSettings kept("seaward");
        WindowStart start = windowStart(options, withOverrides(kept.kept(), options.settings));
        const SettingsSaid said = settingsSaid(kept);
        start.notice = said.notice;
        start.message = said.message;
        SdlHost host(start,
                     [&](WindowSetting s, const Settings& now) { return kept.change(s, now); });
        result = play(options, host);
        // The next screen (the result screen, the next game) opens where this one was.
        kept.place(host.windowedPlace());
        kept.carryInto(options.settings, host.settings());
    } catch (...) {
        SDL_Quit();
        throw;
    }
    // The window goes before the main program takes the process over.
    SDL_Quit();
    return result;
}

void showStartProblem(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Seaward cannot start", text.c_str(), nullptr);
}

}  // namespace seaward
