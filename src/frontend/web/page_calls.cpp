/*
 * Carries each request of the C++ side across to the page's Seaward object in JavaScript and
 * brings the answer back as plain C++ types. The small JavaScript bodies come first, and the
 * functions after the unnamed namespace wrap them, turning bools into 0 or 1, strings into C
 * pointers and counts into doubles. No state is kept here: the page holds it, and the game asks
 * again whenever it needs to know. Sleeping is the one call that suspends the game's stack; the
 * others return straight away.
 */
#include "frontend/web/page_calls.h"

#include <emscripten.h>

#include "services/screen.h"

namespace seaward {
namespace {

// Each call hands over to the page's object; the logic lives there.
// clang-format off
#ifdef SEAWARD_WEB_JSPI
// Each returns a promise; the page wraps both as WebAssembly.Suspending, so that the game's
// stack waits for it and goes on where it was.
EM_JS(void, jsYield, (), { return Seaward.yieldNow(); });
EM_JS(void, jsSleep, (int millis), { return new Promise((resume) => setTimeout(resume, millis)); });
#else
// Without JSPI, Asyncify unwinds the C++ stack here and rebuilds it once the page's promise
// settles.
EM_ASYNC_JS(void, jsYield, (), { await Seaward.yieldNow(); });
// The cast cannot wrap, since pageSleep comes here only with more than 0 milliseconds.
void jsSleep(int millis) { emscripten_sleep(static_cast<unsigned>(millis)); }
#endif
// The yes-or-no answers come back as 1 or 0, so a field the page has left undefined reads as no.
EM_JS(int, jsFast, (), { return Seaward.request.fast ? 1 : 0; });
EM_JS(double, jsSpeed, (), { return Seaward.request.speed; });
EM_JS(double, jsMaxReads, (), { return Seaward.request.maxReads; });
EM_JS(int, jsHasKeys, (), { return Seaward.request.keysFile ? 1 : 0; });
EM_JS(int, jsReplay, (), { return Seaward.request.replay ? 1 : 0; });
EM_JS(int, jsPractice, (), { return Seaward.request.practice ? 1 : 0; });
// Where a practice starts: a section 1 to 13, -1 the cavern, 0 the game's own start.
EM_JS(int, jsPracticeFrom, (), { return Seaward.request.practiceFrom | 0; });
EM_JS(int, jsTakeRewind, (), { return Seaward.takeRewind() ? 1 : 0; });
// The page receives a view of the pixels in WebAssembly memory, not a copy. It has to use them
// before returning, as the caller draws later pictures into the same buffers.
EM_JS(void, jsPresent, (const std::uint8_t* rgba, int bytes, int overlay, int x, int y, int w, int h), {
    Seaward.present(HEAPU8.subarray(rgba, rgba + bytes), overlay !== 0, [x, y, w, h]);
});
// The pointer is a byte address while HEAP32 counts 4-byte integers, hence the shift: address 4096
// is index 1024, and the second value goes to 1025. With no event waiting nothing is written, and
// an event without a b stores 0.
EM_JS(int, jsNextEvent, (int* ab), {
    const e = Seaward.nextEvent();
    if (!e) return 0;
    HEAP32[ab >> 2] = e.a;
    HEAP32[(ab >> 2) + 1] = e.b || 0;
    return e.kind;
});
EM_JS(int, jsPaused, (), { return Seaward.paused ? 1 : 0; });
EM_JS(int, jsStarted, (), { return Seaward.started ? 1 : 0; });
EM_JS(int, jsPlayAgain, (), { return Seaward.takePlayAgain() ? 1 : 0; });
EM_JS(int, jsInput, (), { return Seaward.inputKind(); });
EM_JS(int, jsDemoWanted, (), { return Seaward.demoWanted() ? 1 : 0; });
EM_JS(int, jsDemoEnded, (), { return Seaward.demoEnded ? 1 : 0; });
EM_JS(void, jsTone, (double start, int hz, double length), { Seaward.sound.tone(start, hz, length); });
EM_JS(void, jsSilence, (double at), { Seaward.sound.silence(at); });
EM_JS(void, jsSoundPaused, (int paused), { Seaward.sound.setPaused(paused !== 0); });
EM_JS(void, jsLive, (int section, double x, double y, int left, double speed, int ships, double reads,
                    int held), {
    Seaward.live = {section: section, shipX: x, shipY: y, facingLeft: left, shipSpeed: speed,
                    shipsLeft: ships, keyReads: reads, keyboardHeld: held};
});
EM_JS(void, jsGamePlayed, (), { window.seawardGameMillis = performance.now() - Seaward.runStartMillis; });
EM_JS(void, jsDataUnreadable, (), { Seaward.dataUnreadable(); });
EM_JS(void, jsFailed, (const char* message, int keyScript), {
    Seaward.failed(UTF8ToString(message), keyScript !== 0);
});
// Unlike the picture, the 16 KB page is copied by slice and the texts become JavaScript strings,
// so the page may keep them all after the C++ buffers are gone.
EM_JS(void, jsGameOver, (const char* json, const std::uint8_t* page, int bytes, const char* keys,
                         const char* best, const char* player, const char* scoreProblems), {
    Seaward.gameOver(UTF8ToString(json), HEAPU8.slice(page, page + bytes), UTF8ToString(keys),
                     UTF8ToString(best), UTF8ToString(player), UTF8ToString(scoreProblems));
});
EM_JS(void, jsReplayChecked, (int id, int holds), { Seaward.replayChecked(id, holds !== 0); });
// clang-format on

}  // namespace

PageRequest pageRequest() {
    PageRequest r;
    r.fast = jsFast() != 0;
    r.speed = jsSpeed();
    // The page tells only whether there is a script; the path is fixed here, and keysFile stays
    // empty otherwise.
    if (jsHasKeys()) r.keysFile = "/keys.txt";
    r.maxReads = static_cast<std::uint64_t>(jsMaxReads());
    r.replay = jsReplay() != 0;
    r.practice = jsPractice() != 0;
    r.practiceFrom = jsPracticeFrom();
    return r;
}

bool pageTakeRewind() {
    return jsTakeRewind() != 0;
}

void pagePresent(const std::uint8_t* rgba, bool overlay, const PageBox& changed) {
    // The whole picture is handed over, 320 x 200 x 4 = 256000 bytes, however small the changed
    // box is.
    jsPresent(rgba, kScreenWidth * kScreenHeight * 4, overlay ? 1 : 0, changed.x, changed.y,
              changed.width, changed.height);
}

PageEvent pageNextEvent() {
    // Zeroed first, because an empty queue leaves both untouched and the event then reads as kind
    // 0 with a and b 0.
    int ab[2] = {0, 0};
    PageEvent e;
    e.kind = jsNextEvent(ab);
    e.a = ab[0];
    e.b = ab[1];
    return e;
}

bool pagePaused() {
    return jsPaused() != 0;
}

bool pageStarted() {
    return jsStarted() != 0;
}

bool pagePlayAgain() {
    return jsPlayAgain() != 0;
}

PageInput pageInput() {
    // Unchecked, so the page's numbers must match the enum's: 0 keys, 1 pad, 2 touch.
    return static_cast<PageInput>(jsInput());
}

bool pageDemoWanted() {
    return jsDemoWanted() != 0;
}

bool pageDemoEnded() {
    return jsDemoEnded() != 0;
}

double pageNowMillis() {
    return emscripten_get_now();
}

void pageSleep(int millis) {
    // A timer of 0 ms still waits some milliseconds once timers nest.
    if (millis <= 0) {
        jsYield();
    } else {
        jsSleep(millis);
    }
}

void pageTone(double startMillis, int frequencyHz, double lengthMillis) {
    jsTone(startMillis, frequencyHz, lengthMillis);
}

void pageSilence(double atMillis) {
    jsSilence(atMillis);
}

void pageSoundPaused(bool paused) {
    jsSoundPaused(paused ? 1 : 0);
}

void pageLive(const PageLive& l) {
    // The 64-bit count crosses as a double, which is exact up to 2^53.
    jsLive(l.section, l.shipX, l.shipY, l.facingLeft, l.shipSpeed, l.shipsLeft,
           static_cast<double>(l.keyReads), l.keyboardHeld ? 1 : 0);
}

void pageGamePlayed() {
    jsGamePlayed();
}

void pageDataUnreadable() {
    jsDataUnreadable();
}

void pageFailed(const std::string& message, bool keyScript) {
    jsFailed(message.c_str(), keyScript ? 1 : 0);
}

void pageGameOver(const PageGameOver& over) {
    jsGameOver(over.stateJson.c_str(), over.page, over.pageBytes, over.keys.c_str(),
               over.bestScores.c_str(), over.player.c_str(), over.scoreProblems.c_str());
}

void pageReplayChecked(int id, bool holds) {
    jsReplayChecked(id, holds ? 1 : 0);
}

}  // namespace seaward
