// The game in a browser page: the start card (and the demo while it stands untouched), then
// games one after another, each ending on the page's result screen, which stands in for
// the main program a desktop starts.
#include <sys/stat.h>

#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "frontend/common/best_scores.h"
#include "frontend/common/first_item.h"
#include "frontend/common/key_script.h"
#include "frontend/common/options.h"
#include "frontend/common/run_report.h"
#include "frontend/session/game_run.h"
#include "frontend/session/practice.h"
#include "frontend/web/page_calls.h"
#include "frontend/web/page_verify.h"
#include "frontend/web/web_host.h"
#include "game/game.h"

using namespace seaward;

namespace {

// Where the page puts the packed data, DATA.TXT and SCORES.TXT from the browser's storage
// and the stand-in for the main program.
constexpr const char* kDataDir = "/data";

std::string fileText(const std::string& name) {
    std::ifstream in(std::string(kDataDir) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A DATA.TXT that gives no first item would lose a whole game at its end: the page lays
// out a fresh one before the first game instead.
void checkData() {
    if (!firstItemOf(std::string(kDataDir) + "/DATA.TXT")) pageDataUnreadable();
}

// The game joins the player's last games in SCORES.TXT; lines that are no game's are passed
// over, and the file as it was is kept beside it. The best of them, as the window's result
// screen ranks them.
std::string countGame(const Game& game, const std::string& player, std::string& problems) {
    GameResult result;
    result.player = player;
    result.score = std::llround(game.s.score);
    result.level = game.s.level;
    result.caveSection = game.s.caveSection;
    const std::string old = fileText(kScoresFile);
    const ScoresCounted counted = countGameIn(old, result);
    const auto write = [](const char* name, const std::string& text) {
        std::ofstream(std::string(kDataDir) + "/" + name, std::ios::binary | std::ios::trunc)
            << text;
    };
    if (!counted.problems.empty()) {
        write(kDamagedScoresFile, old);
        for (const std::string& p : counted.problems) problems += p + "\n";
    }
    write(kScoresFile, counted.text);
    const std::vector<GameResult>& games = counted.games;
    std::string lines;
    for (const std::size_t i : bestGames(games, kBestShown)) {
        const GameResult& g = games[i];
        lines += std::to_string(g.score) + "\t" + std::to_string(g.level) + "\t" +
                 std::to_string(g.caveSection) + "\t" + (i + 1 == games.size() ? "1" : "0") + "\t" +
                 g.player + "\n";
    }
    return lines;
}

// One game; the page then reads the hand-over files the game wrote, keeps them and shows
// the result.
void playOnce(const PageRequest& request, const KeyScript& script) {
    Options options;
    options.dataDir = kDataDir;
    if (request.maxReads > 0) {
        options.maxReads = request.maxReads;
    } else if (!script.empty()) {
        options.maxReads = readingsAllowed(script);
    }
    WebHost host(request, script, request.replay ? WebHost::Label::Replay : WebHost::Label::None);
    GameRun run(machineSettings(options), host);
    host.watch(&run.game().s);
    const RunReport report = run.play();
    host.showLast(run.machine());
    pageGamePlayed();
    const Page& page = run.machine().screen().page();
    PageGameOver over;
    over.stateJson = stateJson(report);
    over.page = page.data();
    over.pageBytes = static_cast<int>(page.size());
    over.keys = host.recording();
    // Checked before the first game; the page names no one if it went since.
    over.player = firstItemOf(std::string(kDataDir) + "/DATA.TXT").value_or("");
    if (report.result.outcome == Outcome::HandedOver && !request.replay) {
        over.bestScores = countGame(run.game(), over.player, over.scoreProblems);
    }
    pageGameOver(over);
}

// A practice from the section or the cavern the player chose: the ships never run out, a rewind
// goes back five seconds, Q ends it; nothing is kept. The page shows how it ended.
void playPractice(const PageRequest& request) {
    Options options;
    options.dataDir = kDataDir;
    WebHost host(request, KeyScript{}, WebHost::Label::Practice);
    std::vector<ScriptEvent> delivered;
    host.keepDelivered(&delivered);
    PracticeStart start;
    if (request.practiceFrom < 0)
        start.cavern = true;
    else if (request.practiceFrom <= 13)
        start.section = request.practiceFrom;
    Practice practice(machineSettings(options), start);
    practice.outer = &host;
    practice.onRewind = [&] { host.rewound(); };
    Game* watched = nullptr;
    const PracticeSource live = livePracticeSource(host, delivered, pageTakeRewind);
    const RunReport report = practice.run([&](Game& g, std::uint64_t lived) {
        if (watched != &g) host.watch(&(watched = &g)->s);
        return live(g, lived);
    });
    PageGameOver over;
    over.stateJson = stateJson(report);
    over.page = report.page.data();
    over.pageBytes = static_cast<int>(report.page.size());
    over.keys = practiceKeysText(start, practice.kept());
    pageGameOver(over);
}

// The autopilot plays at the normal pace until the player ends the demo; a demo game that
// ends plays again.
void playDemoGames(const PageRequest& request) {
    Options options;
    options.dataDir = kDataDir;
    std::optional<WebHost> host;
    DemoParts demo;
    demo.host = [&]() -> Host& { return host.emplace(request, KeyScript{}, WebHost::Label::Demo); };
    demo.begin = [&](GameRun& run) {
        host->demo = [&run](Machine& m, std::uint64_t n) { run.autopilotTypes(m, n); };
        host->watch(&run.game().s);
    };
    // A demo that cannot play leaves the real game to say why.
    demo.over = [](GameRun&, const RunReport& report) {
        return pageDemoEnded() || report.result.outcome == Outcome::Error;
    };
    playDemo(machineSettings(options), options.campaigns, demo);
}

// Between games the result screen stands; the page may ask meanwhile whether its best
// games' replays still play to what they claim.
void waitAnswering() {
    Options options;
    options.dataDir = kDataDir;
    answerReplayChecks(machineSettings(options));
    pageSleep(100);
}

}  // namespace

int main() {
    // The browser's file system starts with a mask that would leave the hand-over files
    // the game creates unreadable, to the page too.
    ::umask(022);
    try {
        const PageRequest request = pageRequest();
        KeyScript script;
        try {
            if (!request.keysFile.empty()) script = loadKeyScript(request.keysFile);
        } catch (const std::exception& e) {
            pageFailed(e.what(), true);
            return 1;
        }
        checkData();
        if (!request.fast && !request.replay && !request.practice) {
            while (!showStartCard()) playDemoGames(request);
        }
        if (request.practice) {
            for (;;) {
                playPractice(request);
                while (!pagePlayAgain()) waitAnswering();
            }
        }
        for (;;) {
            playOnce(request, script);
            // "play again" starts the next game on the files this one left.
            while (!pagePlayAgain()) waitAnswering();
        }
    } catch (const std::exception& e) {
        pageFailed(e.what(), false);
        return 1;
    }
}
