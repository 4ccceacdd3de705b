#include "finale/finale.h"

namespace seaward {

void endGame(Game& g) {
    auto& s = g.s;
    // The main program's own first item is all that survives of the old file.
    const std::string handoverItem = g.m.readItem("DATA.TXT");

    TextFile check;
    check.printNumber(1);
    check.newLine();

    TextFile data;
    // Quoted when it must be, so that a name with a comma reads back whole next time.
    data.printItem(handoverItem);
    data.newLine();
    data.printNumber(s.score, Separator::Comma);
    data.printNumber(static_cast<float>(s.level), Separator::Comma);
    data.printNumber(static_cast<float>(s.caveSection));
    data.newLine();

    // Both are written in full before either replaces its file, and DATA.TXT goes first:
    // a CHK.GME saying 1 never stands beside the previous game's result.
    g.m.writeTexts({{"DATA.TXT", data}, {"CHK.GME", check}});

    g.m.startProgram("MORVANTE");
}

}  // namespace seaward
