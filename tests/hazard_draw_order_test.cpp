#include <gtest/gtest.h>

#include <sstream>

#include "frontend/common/key_script.h"
#include "frontend/common/run_report.h"
#include "support/fixture_assets.h"

namespace seaward {
namespace {

// The ship stops and goes down below the enemy ships, where no bomb comes level with it,
// and fires now and then: a thousand passes of eruptions, bombs and flyers in section 13.
std::string keyScript() {
    std::string script = "1 S\n";
    for (int reading = 2; reading <= 45; ++reading) script += std::to_string(reading) + " 2\n";
    for (int reading : {120, 300, 420, 600, 850}) script += std::to_string(reading) + " space\n";
    return script;
}

// What the hazards drew, pass by pass: each start with what its extra draw chose, and the
// numbers drawn in every pass where the count differs from the pass before.
std::string replayDraws() {
    fixture::FixtureDir dir;
    fixture::FixtureGame fx(dir.path(), parseKeyScript(keyScript()), 1000);
    std::ostringstream log;
    GameState was;
    std::uint64_t drawsBefore = 0, lastCount = ~0ull;
    fx.host.onKeyRead = [&](Machine& m, std::uint64_t reading) {
        const GameState& s = fx.g.s;
        if (s.eruptionActive == 1 && was.eruptionActive != 1) log << reading << " eruption\n";
        if (s.bombActive == 1 && was.bombActive != 1)
            log << reading << " bomb " << s.bombShip << "\n";
        if (s.flyerActive == 1 && was.flyerActive != 1)
            log << reading << " flyer " << s.flyerKind << "\n";
        const std::uint64_t count = m.rnd().draws - drawsBefore;
        if (count != lastCount) log << reading << " draws " << count << "\n";
        lastCount = count;
        drawsBefore = m.rnd().draws;
        was = s;
    };
    const RunResult r = runGame(fx.g);
    log << "end " << outcomeName(r.outcome) << " after " << fx.m.keyReads() << " readings, "
        << fx.m.rnd().draws << " draws, section " << fx.g.s.section << ", ships "
        << fx.g.s.shipsLeft << "\n";
    return log.str();
}

TEST(HazardDrawOrder, AThousandPassesDrawTheRecordedSequence) {
    // Recorded from this run; a change in what draws, or in which order, shows here first.
    const std::string expected = R"(1 draws 3
14 flyer 1
14 draws 4
15 draws 2
54 bomb 3
54 draws 3
55 draws 1
105 eruption
106 draws 0
157 draws 1
161 eruption
162 draws 0
164 draws 1
173 flyer 1
173 draws 2
174 draws 0
213 draws 1
229 draws 2
245 bomb 2
245 draws 3
246 draws 1
323 draws 2
363 eruption
364 draws 1
396 flyer 1
396 draws 2
397 draws 0
415 draws 1
422 draws 2
444 bomb 1
444 draws 4
445 draws 1
472 eruption
473 draws 0
524 draws 1
525 eruption
526 draws 0
546 draws 1
577 draws 2
610 flyer 1
610 draws 3
611 draws 1
749 eruption
750 draws 0
760 draws 1
801 draws 2
806 flyer 1
806 draws 3
807 draws 1
848 eruption
849 draws 0
900 draws 1
956 draws 2
967 flyer 3
967 draws 3
968 draws 1
end stopped after 1000 readings, 970 draws, section 13, ships 5
)";
    const std::string actual = replayDraws();
    EXPECT_EQ(actual, expected) << "recorded sequence:\n" << actual;
}

}  // namespace
}  // namespace seaward
