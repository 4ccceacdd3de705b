#include "sections/sections.h"

namespace seaward {

void drawPicture(Game& g, int n) {
    const std::string script = g.m.readRecord("MORVANTE.TXT", n);
    try {
        g.m.drawScript(script);
    } catch (const RunEnded& e) {
        // A player who made the pictures needs to know which one is at fault.
        if (e.outcome() != Outcome::Error) throw;
        throw RunEnded::recordError(g.m.dataPath("MORVANTE.TXT"), n, e.text());
    }
}

}  // namespace seaward
