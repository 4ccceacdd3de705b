/*
 * Plays whole games on a prepared data folder and turns their results into script files and back.
 * Harbour supplies the folder, sail() runs a game on it and gathers a Voyage through a hook at
 * each key reading, and scriptFileText() writes that Voyage down with its "# expect" line.
 * expectedEnd() parses the same line, so the labels and their order in those two functions must
 * change together.
 */
#include "support/voyage.h"

#include <sstream>

#include "frontend/autopilot/sea_planner.h"
#include "frontend/headless/headless_host.h"

namespace seaward::sea {

// The fixture folder is built in full first, then the two packed files replace their namesakes in
// it; an empty packedDir keeps the fixture's own.
Harbour::Harbour(const std::filesystem::path& packedDir) {
    fixture::FixtureAssets assets;
    assets.dataText = kVoyageDataText;
    dir_ = std::make_unique<fixture::FixtureDir>(assets);
    if (packedDir.empty()) return;
    for (const char* name : {"IMAGES.MVT", "MORVANTE.TXT"})
        std::filesystem::copy_file(packedDir / name, dir_->file(name),
                                   std::filesystem::copy_options::overwrite_existing);
}

Voyage sail(const Harbour& harbour, std::vector<ScriptEvent> script,
            std::optional<Helm::Aim> helmAim) {
    HeadlessHost host(std::move(script));
    MachineSettings settings;
    settings.dataDir = harbour.dir().path();
    settings.mainProgram = harbour.dir().mainProgram();
    settings.maxKeyReads = 40000;
    Machine m(settings, &host);
    Game g(m);
    std::optional<Helm> helm;
    if (helmAim) helm.emplace(g, *helmAim);
    Voyage v;
    bool lostBefore = false;
    // The hook captures sail()'s locals by reference, which holds because it is called while
    // runGame() below is still running.
    host.onKeyRead = [&](Machine& machine, std::uint64_t n) {
        // Only a change of section is added, and readings in a cave are skipped: 13, 13, 14, 13 is
        // stored as 13, 14, 13.
        if (g.s.inCave == 0 && (v.sections.empty() || v.sections.back() != g.s.section))
            v.sections.push_back(g.s.section);
        // The reading of the pass that found the hit sees the ship where the probes did.
        if (g.s.shipLost == 1 && !lostBefore) {
            // Counts the step into shipLost == 1, not each reading that sees it: 0, 1, 1, 0, 1
            // makes two losses.
            ++v.came.losses;
            // The chart must be taken from the page at this reading, since later drawing would
            // change what the ship is found touching.
            const SeaChart chart(g, machine.screen().page());
            const ShipPose pose = poseOf(g.s);
            if (chart.touches(pose.x, pose.y)) ++v.came.lossesOnScenery;
        }
        lostBefore = g.s.shipLost == 1;
        // The helm acts last, so the records above show the state before it has typed anything for
        // this reading.
        if (helm) helm->beforeKeyRead(machine, n);
    };
    v.result = runGame(g);
    v.end = g.s;
    v.came.score = g.s.score;
    v.came.shipsLeft = g.s.shipsLeft;
    v.came.killCount = g.s.killCount;
    v.came.reads = m.keyReads();
    if (helm) v.script = helm->script();
    return v;
}

std::string scriptFileText(const SeaScript& job, const Voyage& voyage) {
    const VoyageEnd& e = voyage.came;
    std::ostringstream out;
    out << "# "
        << (job.aim == Helm::Aim::RoundTrip ? "Once round the sea from 13, then Q"
                                            : "Five ships into the scenery")
        << ", on the " << (job.packed ? "packed" : "fixture") << " assets.\n"
        << "# Written by seaward-sea-scripts; one line per key: reading, key.\n"
        << "# expect score " << e.score << " shipsLeft " << e.shipsLeft << " killCount "
        << e.killCount << " reads " << e.reads << " losses " << e.losses << " lossesOnScenery "
        << e.lossesOnScenery << "\n"
        << voyage.script;
    return out.str();
}

std::optional<VoyageEnd> expectedEnd(const std::string& scriptText) {
    std::istringstream lines(scriptText);
    for (std::string line; std::getline(lines, line);) {
        // The first "# expect " line decides: if it is malformed the result is nullopt, even when
        // a good one follows.
        if (line.rfind("# expect ", 0) != 0) continue;
        // Nine is the length of "# expect ", so reading starts at the word "score".
        std::istringstream in(line.substr(9));
        VoyageEnd e;
        std::string a, b, c, d, f, g;
        in >> a >> e.score >> b >> e.shipsLeft >> c >> e.killCount >> d >> e.reads >> f >>
            e.losses >> g >> e.lossesOnScenery;
        // One check of the stream covers every field, as a failed extraction makes the ones after
        // it fail too.
        if (!in || a != "score" || b != "shipsLeft" || c != "killCount" || d != "reads" ||
            f != "losses" || g != "lossesOnScenery")
            return std::nullopt;
        return e;
    }
    return std::nullopt;
}

}  // namespace seaward::sea
