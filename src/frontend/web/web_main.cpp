// The game in a browser page: the start card, then games one after another, each ending
// on the page's result screen, which stands in for the main program a desktop starts.
#include <sys/stat.h>

#include <exception>
#include <iostream>
#include <memory>

#include "frontend/common/key_script.h"
#include "frontend/common/options.h"
#include "frontend/common/run_report.h"
#include "frontend/web/page_calls.h"
#include "frontend/web/web_host.h"
#include "game/game.h"

using namespace seaward;

namespace {

// Where the page puts the packed data, DATA.TXT from the browser's storage and the
// stand-in for the main program.
constexpr const char* kDataDir = "/data";

// One game; the page then reads the hand-over files the game wrote, keeps DATA.TXT and
// shows the result.
void playOnce(const PageRequest& request, const KeyScript& script) {
    Options options;
    options.dataDir = kDataDir;
    if (request.maxReads > 0) {
        options.maxReads = request.maxReads;
    } else if (!script.empty()) {
        options.maxReads = script.lastReading() + kReadsAfterScript;
    }
    WebHost host(request, script);
    auto machine = std::make_unique<Machine>(machineSettings(options), &host);
    auto game = std::make_unique<Game>(*machine);
    host.watch(&game->s);
    const RunResult result = runGame(*game);
    host.showLast(*machine);
    const Page& page = machine->screen().page();
    pageGameOver(stateJson(reportRun(result, *game)), page.data(), static_cast<int>(page.size()));
}

}  // namespace

int main() {
    // The browser's file system starts with a mask that would leave the hand-over files
    // the game creates unreadable, to the page too.
    ::umask(022);
    try {
        const PageRequest request = pageRequest();
        const KeyScript script =
            request.keysFile.empty() ? KeyScript{} : loadKeyScript(request.keysFile);
        if (!request.fast) showStartCard();
        for (;;) {
            playOnce(request, script);
            // "play again" starts the next game on the files this one left.
            while (!pagePlayAgain()) pageSleep(100);
        }
    } catch (const std::exception& e) {
        std::cerr << "seaward: " << e.what() << "\n";
        return 1;
    }
}
