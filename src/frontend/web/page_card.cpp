/*
 * Builds the start card for the input in use, with the keys as the page binds them now. pageCard
 * reads the bindings file afresh on each call and boundKeysFrom parses it, so a binding changed
 * while the card stands shows at the next call.
 */
#include "frontend/web/page_card.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace seaward {

GameKeyBindings boundKeysFrom(const std::string& text) {
    GameKeyBindings bound;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Split at the first equals sign, so "left==" binds left to the "=" key; a line without
        // one is skipped.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = line.substr(0, eq), key = line.substr(eq + 1);
        // The card's font has printable ASCII alone; the page names keys in fewer than 20.
        bool shown = !key.empty() && key.size() < 20;
        // A space fails too, so a key name has to be one unbroken word.
        for (const char c : key) shown = shown && c > ' ' && c <= '~';
        for (const GameKeyAction& a : kGameKeyActions) {
            // Each action holds a pointer to its member of the bindings. An unknown name matches
            // none, and of two usable lines for one action the later wins.
            if (shown && name == a.name) bound.*a.key = key;
        }
    }
    return bound;
}

StartCard pageCard(PageInput input) {
    // If the file cannot be opened the text is empty and the default bindings stand.
    std::ifstream in(kBoundKeysFile, std::ios::binary);
    const GameKeyBindings bound = boundKeysFrom({std::istreambuf_iterator<char>(in), {}});
    switch (input) {
        case PageInput::Pad:
            return {{{"stick", "steer"},
                     {"d-pad", "steer too"},
                     {"A", "fire a torpedo"},
                     {"B", "stop / restart the ship"},
                     {"Start", "pause / go on"},
                     {bound.giveUp, "(keyboard) give up the game"}},
                    {{"F", "full screen"}, {"M", "sound on / off"}, {"H", "help"}},
                    "",
                    "press a button"};
        case PageInput::Touch:
            return {{{"4 6", "sail left / right"},
                     {"8 2", "up / down"},
                     {"fire", "fire a torpedo"},
                     {"S", "stop / restart the ship"},
                     {"hold Q", "give up the game"}},
                    {{"||", "pause / go on"}, {"[ ]", "full screen"}, {"sound", "on / off"}},
                    "",
                    "tap to start"};
        case PageInput::Keys:
            break;
    }
    // Also reached by an input value outside the enum, which therefore gets the keyboard's card.
    return {
        gameKeys(true, bound),
        {{"Esc P", "pause / go on"}, {"F", "full screen"}, {"M", "sound on / off"}, {"H", "help"}},
        capitalsNote(bound)};
}

}  // namespace seaward
