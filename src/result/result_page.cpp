/*
 * Draws the result screen into an off-screen Screen and hands back its page, leaving the showing
 * to the caller. Text goes through print, which counts rows and columns from 1 in cells of 8 by 8
 * pixels, while the ship and the line are placed in pixels. Layout is by fixed rows: heading, ship
 * and player first, then this game's result, the best games, the replays and the keys. Nothing is
 * kept between calls, so a changed selection means drawing the whole page again.
 */
#include "result/result_page.h"

#include <algorithm>
#include <string>

#include "frontend/common/best_scores.h"
#include "services/text.h"

namespace seaward {
namespace {

constexpr int kCyan = 1, kMagenta = 2, kWhite = 3;

// Text in any of the colours; colour 3 on 0 is exactly what the game's own text looks like.
void print(Screen& screen, int row, int column, std::string_view text, int colour = kWhite) {
    // Text past the last column is dropped, not wrapped. Unset bits are painted in colour 0, so a
    // cell covers whatever was drawn there before.
    for (const char c : text) {
        if (column > kTextColumns) return;
        const auto& rows = glyph(c);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                screen.setPixel((column - 1) * 8 + x, (row - 1) * 8 + y,
                                rows[static_cast<std::size_t>(y)] & (0x80 >> x) ? colour : 0);
        ++column;
    }
}

void printCentred(Screen& screen, int row, std::string_view text, int colour = kWhite) {
    // In 40 columns, 17 letters start at column (40 - 17) / 2 + 1 = 12; longer text starts at
    // column 1 and is cut.
    const int column = std::max(1, (kTextColumns - static_cast<int>(text.size())) / 2 + 1);
    print(screen, row, column, text.substr(0, kTextColumns), colour);
}

std::string rightAligned(const std::string& text, std::size_t width) {
    // Text already too wide is kept whole, which also keeps the unsigned subtraction from wrapping
    // round.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The font has printable ASCII only.
std::string printable(const std::string& text, std::size_t width) {
    // The width counts bytes, so a letter of two bytes in UTF-8 becomes two question marks.
    std::string shown;
    for (const char c : text.substr(0, width))
        shown +=
            static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F ? c : '?';
    return shown;
}

// "2026-12-25 15:30" of the stamp "2026-12-25-153000".
std::string when(const std::string& stamp) {
    // Shorter stamps are shown as they stand, since the cuts below reach up to the 15th character.
    if (stamp.size() < 15) return stamp;
    return stamp.substr(0, 10) + " " + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

std::string scoreLine(long long score, int level) {
    return rightAligned(std::to_string(score), 9) + "  L" + rightAligned(std::to_string(level), 2) +
           "  ";
}

}  // namespace

Page resultPage(const GameResult& game, const std::vector<GameResult>& games,
                std::optional<std::size_t> thisGame, const Sprite* ship,
                const std::vector<ReplayEntry>& replays, std::size_t selected,
                const std::vector<bool>& verified) {
    Screen screen;
    printCentred(screen, 2, "G A M E   O V E R", kMagenta);
    if (ship) {
        screen.putSprite((kScreenWidth - ship->width) / 2, 26, *ship);
    }
    screen.line(0, 38, kScreenWidth - 1, 38, kCyan);
    printCentred(screen, 7, printable(game.player, kTextColumns));

    print(screen, 9, 8, "SCORE", kCyan);
    print(screen, 9, 24, rightAligned(std::to_string(game.score), 10));
    print(screen, 10, 8, "LEVEL", kCyan);
    print(screen, 10, 24, rightAligned(std::to_string(game.level), 10));
    printCentred(screen, 12, diveWords(game), kCyan);

    printCentred(screen, 14, "BEST OF THE LAST GAMES", kMagenta);
    int row = 15;
    // Five games fill rows 15 to 19; a larger kBestShown would run into the replay heading on row
    // 21.
    for (const std::size_t i : bestGames(games, kBestShown)) {
        const GameResult& g = games[i];
        // Compared by index, so another game with the same score and name is not marked.
        const bool mine = thisGame && *thisGame == i;
        print(screen, row, 6, mine ? ">" : " ", kMagenta);
        print(screen, row, 7, scoreLine(g.score, g.level) + printable(g.player, 20),
              mine ? kWhite : kCyan);
        ++row;
    }
    if (replays.empty()) {
        printCentred(screen, 25, "ENTER  PLAY AGAIN      ESC  QUIT", kCyan);
        return screen.page();
    }
    const bool anyVerified = std::find(verified.begin(), verified.end(), true) != verified.end();
    printCentred(screen, 21,
                 anyVerified ? "BEST REPLAYS TO WATCH  * VERIFIED" : "BEST REPLAYS TO WATCH",
                 kMagenta);
    row = 22;
    // Three replays fill rows 22 to 24, just above the keys on row 25.
    for (std::size_t i = 0; i < replays.size() && i < kReplaysShown; ++i) {
        const bool chosen = i == selected;
        // The list of verified replays may be shorter than the replays, or empty; those beyond its
        // end get no star.
        if (i < verified.size() && verified[i]) print(screen, row, 5, "*", kWhite);
        print(screen, row, 6, chosen ? ">" : " ", kMagenta);
        print(screen, row, 7,
              scoreLine(replays[i].score, replays[i].level) + printable(when(replays[i].stamp), 16),
              chosen ? kWhite : kCyan);
        ++row;
    }
    printCentred(screen, 25, "ENTER PLAY  W WATCH  ESC QUIT", kCyan);
    return screen.page();
}

}  // namespace seaward
