/*
 * Builds the start card that fits the input the player used last. The pad and touch cards are
 * spelled out here, while the keyboard card takes its main list from gameKeys. showStartCard asks
 * for a new card when that input changes.
 */
#include "frontend/web/page_card.h"

namespace seaward {

StartCard pageCard(PageInput input) {
    switch (input) {
        case PageInput::Pad:
            return {{{"stick", "steer"},
                     {"d-pad", "steer too"},
                     {"A", "fire a torpedo"},
                     {"B", "stop / restart the ship"},
                     {"Start", "pause / go on"},
                     {"Q", "(keyboard) give up the game"}},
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
        // Breaking out leads to the return below the switch, so a value outside the three
        // enumerators would get the keyboard card too.
        case PageInput::Keys:
            break;
    }
    // The two closing strings are not given here, which leaves them to StartCard.
    return {
        gameKeys(true),
        {{"Esc P", "pause / go on"}, {"F", "full screen"}, {"M", "sound on / off"}, {"H", "help"}}};
}

}  // namespace seaward
