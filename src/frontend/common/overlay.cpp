#include "frontend/common/overlay.h"

#include <algorithm>

#include "services/font_data.h"
#include "services/screen.h"

namespace seaward {
namespace {

constexpr int kCell = 8;
constexpr int kKeyColumns = 11;  // the key column of the card, "Alt+Enter" and a gap
// The card's columns of text inside its frame.
constexpr std::size_t kTextColumns = 36;

// Clips the rectangle to the screen and fills what remains, row by row.
void fill(Picture& picture, int x, int y, int w, int h, Rgb colour) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, kScreenWidth);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, kScreenHeight);
    for (int py = y0; py < y1; ++py) {
        Rgb* row = &picture.pixels[static_cast<std::size_t>(py * kScreenWidth)];
        // The max keeps the range empty for a box wholly to the left: x -10 and w 4 give x0 0 and
        // x1 -6.
        std::fill(row + x0, row + std::max(x0, x1), colour);
    }
}

int textWidth(std::string_view text, int scale) {
    return static_cast<int>(text.size()) * kCell * scale;
}

// A word in large letters in a framed box, centred on x.
void drawLabel(Picture& picture, int centreX, int y, std::string_view text, Rgb colour) {
    // At scale 2 "PAUSED" is 96 pixels wide, and the padding makes its box 108 by 28.
    constexpr int kScale = 2, kPad = 6;
    const int w = textWidth(text, kScale);
    const int x = centreX - w / 2;
    drawBox(picture, x - kPad, y - kPad, w + 2 * kPad, kCell * kScale + 2 * kPad, kOverlayBlack,
            kOverlayWhite);
    drawText(picture, x, y, text, colour, kScale);
}

// A line of text in a framed box, centred, its text's top at y.
void noticeAt(Picture& picture, int y, std::string_view text) {
    constexpr int kPad = 3;
    // Longer text is cut at 38 characters, 304 pixels, so the box is at most 310 wide.
    const std::string_view shown = text.substr(0, 38);
    const int w = textWidth(shown, 1);
    const int x = (kScreenWidth - w) / 2;
    drawBox(picture, x - kPad, y - kPad, w + 2 * kPad, kCell + 2 * kPad, kOverlayBlack,
            kOverlayCyan);
    drawText(picture, x, y, shown, kOverlayWhite);
}

}  // namespace

std::vector<CardKey> gameKeys(bool arrowKeys, const GameKeyBindings& bound) {
    const GameKeyBindings standard;
    const auto shown = [&](std::string GameKeyBindings::*key, const char* asDefault) {
        return bound.*key == standard.*key ? std::string(asDefault) : bound.*key;
    };
    std::vector<CardKey> keys{
        {shown(&GameKeyBindings::left, "4") + " " + shown(&GameKeyBindings::right, "6"),
         "sail left / right"},
        {shown(&GameKeyBindings::up, "8") + " " + shown(&GameKeyBindings::down, "2"), "up / down"},
    };
    if (arrowKeys) keys.push_back({"arrows", "steer like 4 6 8 2"});
    keys.insert(keys.end(), {
                                {shown(&GameKeyBindings::fire, "space"), "fire a torpedo"},
                                {shown(&GameKeyBindings::stop, "S"), "stop / restart the ship"},
                                {shown(&GameKeyBindings::giveUp, "Q"), "give up the game"},
                                {"joystick", "steer, A fire, B stop"},
                            });
    return keys;
}

std::string capitalsNote(const GameKeyBindings& bound) {
    const GameKeyBindings standard;
    const bool s = bound.stop == standard.stop, q = bound.giveUp == standard.giveUp;
    if (s && q) return "Shift or Caps Lock makes S and Q";
    if (s || q) return std::string("Shift or Caps Lock makes ") + (s ? "S" : "Q");
    return "";
}

void drawText(Picture& picture, int x, int y, std::string_view text, Rgb colour, int scale) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        // A character the font lacks is left blank but keeps its cell, since the position comes
        // from the index.
        if (c < kFontFirst || c >= kFontFirst + kFontCount) continue;
        const auto& glyph = kFontGlyphs[static_cast<std::size_t>(c - kFontFirst)];
        const int gx = x + static_cast<int>(i) * kCell * scale;
        for (int row = 0; row < kCell; ++row) {
            for (int col = 0; col < kCell; ++col) {
                // The top bit is the leftmost pixel: a row of 0xC0 lights columns 0 and 1.
                if (glyph[static_cast<std::size_t>(row)] & (0x80 >> col)) {
                    fill(picture, gx + col * scale, y + row * scale, scale, scale, colour);
                }
            }
        }
    }
}

// The frame is a full box with a smaller one painted over it, so a box two pixels wide or high is
// all frame.
void drawBox(Picture& picture, int x, int y, int w, int h, Rgb fillColour, Rgb frame) {
    fill(picture, x, y, w, h, frame);
    fill(picture, x + 1, y + 1, w - 2, h - 2, fillColour);
}

void drawStartCard(Picture& picture, const std::vector<CardKey>& gameKeys,
                   const std::vector<CardKey>& frontendKeys) {
    // The note and the prompt keep StartCard's keyboard defaults.
    drawStartCard(picture, StartCard{gameKeys, frontendKeys});
}

void drawStartCard(Picture& picture, const StartCard& card) {
    // Title (two rows), a gap, the game's keys, the note, a gap, the frontend's keys, a gap,
    // the prompt.
    const int noteRows = card.note.empty() ? 0 : 1;
    const int rows = 2 + 1 + static_cast<int>(card.gameKeys.size()) + noteRows + 1 +
                     static_cast<int>(card.frontendKeys.size()) + 1 + 1;
    const int w = 38 * kCell;
    const int h = (rows + 2) * kCell;
    const int x = (kScreenWidth - w) / 2;
    const int y = std::max(0, (kScreenHeight - h) / 2);
    drawBox(picture, x, y, w, h, kOverlayBlack, kOverlayCyan);

    const int left = x + kCell;
    int line = y + kCell;
    const auto centred = [&](std::string_view text, Rgb colour, int scale) {
        drawText(picture, (kScreenWidth - textWidth(text, scale)) / 2, line, text, colour, scale);
        line += kCell * scale;
    };
    const auto keyLines = [&](const std::vector<CardKey>& keys) {
        for (const CardKey& k : keys) {
            // A key bound to a long name pushes its action along the row, as far as the card
            // has room; a name longer than that is cut.
            const std::size_t room =
                kTextColumns - 1 - std::min(k.action.size(), kTextColumns - kKeyColumns);
            const std::string_view key = std::string_view(k.key).substr(0, room);
            const int actionColumn = std::max(kKeyColumns, static_cast<int>(key.size()) + 1);
            drawText(picture, left, line, key, kOverlayCyan);
            drawText(picture, left + actionColumn * kCell, line, k.action, kOverlayWhite);
            line += kCell;
        }
    };
    centred("SEAWARD", kOverlayMagenta, 2);
    line += kCell;
    keyLines(card.gameKeys);
    if (noteRows) {
        drawText(picture, left, line, card.note, kOverlayMagenta);
        line += kCell;
    }
    line += kCell;
    keyLines(card.frontendKeys);
    line += kCell;
    centred(card.prompt, kOverlayMagenta, 1);
}

void drawPaused(Picture& picture, std::string_view howToGoOn) {
    drawLabel(picture, kScreenWidth / 2, kScreenHeight / 2 - kCell, "PAUSED", kOverlayWhite);
    // This box begins on the last row of the label's box, so the two join; drawn second, its frame
    // lies on top.
    if (!howToGoOn.empty()) noticeAt(picture, kScreenHeight / 2 + 2 * kCell, howToGoOn);
}

void drawDemo(Picture& picture) {
    // Low on the play area, above the status line, where it hides the least of the sea.
    drawLabel(picture, kScreenWidth / 2, kScreenHeight - 4 * kCell, "DEMO", kOverlayMagenta);
}

// Takes the same place as DEMO, so the two labels would cover each other if both were drawn.
void drawReplay(Picture& picture) {
    drawLabel(picture, kScreenWidth / 2, kScreenHeight - 4 * kCell, "REPLAY", kOverlayCyan);
}

void drawPractice(Picture& picture) {
    // Small, on the status line between the cavern's flyers and "SHIPS =": a practice is
    // played, and nothing of the play area may hide behind it.
    constexpr std::string_view kText = "PRACTICE";
    constexpr int kX = 29 * kCell - static_cast<int>(kText.size()) * kCell - 1;
    constexpr int kY = kScreenHeight - kCell;
    drawBox(picture, kX - 1, kY - 1, static_cast<int>(kText.size()) * kCell + 2, kCell + 1,
            kOverlayBlack, kOverlayMagenta);
    drawText(picture, kX, kY, kText, kOverlayWhite);
}

std::vector<std::string> wrapText(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rest = text.substr(start, end - start);
        if (rest.empty()) lines.emplace_back();
        while (!rest.empty()) {
            std::size_t cut = rest.size();
            if (cut > width) {
                // At the last space that fits, else after the last slash (a long path).
                cut = rest.rfind(' ', width);
                if (cut == std::string_view::npos || cut == 0) {
                    const std::size_t slash = rest.rfind('/', width - 1);
                    cut = slash == std::string_view::npos || slash == 0 ? width : slash + 1;
                }
            }
            lines.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
        start = end + 1;
    }
    return lines;
}

void drawMessage(Picture& picture, std::string_view text) {
    constexpr int kPad = 4;
    constexpr std::size_t kColumns = 38;
    const std::vector<std::string> lines = wrapText(text, kColumns);
    const int rows = std::min(static_cast<int>(lines.size()), kScreenHeight / kCell - 2);
    const int w = static_cast<int>(kColumns) * kCell, h = rows * kCell;
    const int x = (kScreenWidth - w) / 2, y = (kScreenHeight - h) / 2;
    drawBox(picture, x - kPad, y - kPad, w + 2 * kPad, h + 2 * kPad, kOverlayBlack, kOverlayCyan);
    // The first line says what happened, the rest what it means and what to do.
    for (int i = 0; i < rows; ++i)
        drawText(picture, x, y + i * kCell, lines[static_cast<std::size_t>(i)],
                 i == 0 ? kOverlayMagenta : kOverlayWhite);
}

// With its padding the box takes rows 33 to 46.
void drawNotice(Picture& picture, std::string_view text) {
    // Below the strip (rows 0 to 30), where it hides the least of the sea.
    noticeAt(picture, 36, text);
}

std::string folderWaitMessage(std::string_view said, bool closeAsked) {
    return std::string(said) + "\n\n" +
           (closeAsked ? "close once more to quit without keeping this game"
                       : "closing the window twice quits without keeping this game");
}

}  // namespace seaward
