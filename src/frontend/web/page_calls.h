#pragma once

#include <cstdint>
#include <string>

namespace seaward {

// What the C++ side asks of the page (page.js); the page holds the canvas, the sound, the
// input queue and the storage.

// What the page's address or the player asked for.
struct PageRequest {
    bool fast = false;  // no start card, no pacing, no sound
    double speed = 1.0;
    std::string keysFile;        // a key script the page fetched or the player opened, or empty
    std::uint64_t maxReads = 0;  // 0: none asked
    bool replay = false;         // a replay the player opened: REPLAY on the picture, no scores
    bool practice = false;       // a practice: PRACTICE on the picture, nothing kept
    int practiceFrom = 0;        // its section 1 to 13, -1 the cavern, 0 the game's own start
};
PageRequest pageRequest();

// A box of the picture, in its pixels.
struct PageBox {
    int x = 0, y = 0, width = 320, height = 200;
};
// The picture as 320x200 RGBA; overlay: the start card or PAUSED is drawn over the game;
// changed: where it differs from the last picture presented (the page draws only that).
void pagePresent(const std::uint8_t* rgba, bool overlay, const PageBox& changed = {});

// One event of the player, oldest first: kind 0 none, 1 a character (a; b 1: it waits while
// the keyboard is held off, where a key typed is lost), 2 the stick at (a, b), 3 a button
// (a: 0 or 4). The gamepad is read when the queue is asked for.
struct PageEvent {
    int kind = 0;
    int a = 0, b = 0;
};
PageEvent pageNextEvent();

bool pagePaused();
// In a practice: the player asked to go back (Backspace, the rewind button, two fingers)
// since this was last asked.
bool pageTakeRewind();
// The start card was answered (a key, a click, a tap or a pad's button); it also lets the
// sound start.
bool pageStarted();
bool pagePlayAgain();

// The input the player used last, whose controls the start card lists.
enum class PageInput { Keys = 0, Pad = 1, Touch = 2 };
PageInput pageInput();
// The start card has stood untouched long enough for the demo; the player ended the demo.
bool pageDemoWanted();
bool pageDemoEnded();

// Real milliseconds on the page's clock (performance.now).
double pageNowMillis();
// Gives the browser the thread for about this long; the game goes on afterwards.
void pageSleep(int millis);

// The speaker, at instants of the page's clock.
void pageTone(double startMillis, int frequencyHz, double lengthMillis);
void pageSilence(double atMillis);
void pageSoundPaused(bool paused);

// What the player sees of the game now, for the page's test hook.
struct PageLive {
    int section;
    double shipX, shipY;
    int facingLeft;
    double shipSpeed;
    int shipsLeft;
    std::uint64_t keyReads;
    bool keyboardHeld;  // keys typed now are lost
};
void pageLive(const PageLive& live);
// The game has ended and shows its last picture: the test hook times the game apart from
// what follows it (the result, the check of its recording).
void pageGamePlayed();

// DATA.TXT gives no first item: the page lays out a fresh one and tells the player.
void pageDataUnreadable();

// No game can start (keyScript: the key script cannot be played): the page says why.
void pageFailed(const std::string& message, bool keyScript);

// The run is over: its state as --state writes it, the 16 KB page, the game as a key
// script, the captain's name as DATA.TXT gives it, and the best scores, one
// "SCORE\tLEVEL\tSECTION\tTHIS\tNAME" a line (THIS: 1 for the game just played), empty when the
// game was not counted; and the lines of SCORES.TXT passed over, "line N: why" a line.
struct PageGameOver {
    std::string stateJson;
    const std::uint8_t* page = nullptr;
    int pageBytes = 0;
    std::string keys;
    std::string player;
    std::string bestScores;
    std::string scoreProblems;
};
void pageGameOver(const PageGameOver& over);

// The replay the page asked about as check `id` plays to what it claims, or not.
void pageReplayChecked(int id, bool holds);

}  // namespace seaward
