#include "finale/finale.h"

namespace seaward {

void endGame(Game& g) {
    auto& s = g.s;
    // The main program's own first item is all that survives of the old file.
    const std::string handoverItem = g.m.readItem("DATA.TXT");

    TextFile check;
    check.printNumber(1);
    check.newLine();
    g.m.writeText("CHK.GME", check);

    TextFile data;
    data.printText(handoverItem);
    data.newLine();
    data.printNumber(s.score, Separator::Comma);
    data.printNumber(static_cast<float>(s.level), Separator::Comma);
    data.printNumber(static_cast<float>(s.caveSection));
    data.newLine();
    g.m.writeText("DATA.TXT", data);

    g.m.startProgram("MORVANTE");
}

}  // namespace seaward
