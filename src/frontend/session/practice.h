#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/common/run_report.h"
#include "frontend/session/game_run.h"
#include "game/game.h"

namespace seaward {

// Where a practice starts: a sea section with every enemy ship afloat, or the cavern, which
// the dive of section 13 leads into at once.
struct PracticeStart {
    int section = 0;  // 1 to 13; 0: the game's own first section
    bool cavern = false;
};

// How far back one rewind goes, in the machine's time.
inline constexpr std::uint64_t kRewindMicros = 5'000'000;
// The ships a practice keeps, whatever it loses.
inline constexpr int kPracticeShips = 5;

// What the player does just before a reading of a practice: keys and stick, or a rewind, or
// the end of the practice.
struct PracticeInput {
    std::vector<ScriptEvent> events;  // their reading is set when they are kept
    bool applied = false;             // the source has typed them into the machine itself
    bool rewind = false;
    bool end = false;
};
// Asked before every reading that is lived rather than replayed; the second argument counts
// the readings lived since the practice began, rewinds or not.
using PracticeSource = std::function<PracticeInput(Game&, std::uint64_t lived)>;

// A practice: the game's own steps from the chosen place, the ships never run out and nothing
// is written. A rewind plays the keys kept so far from the start again up to the reading five
// seconds back, in a fresh GameRun, and goes on live from there.
class Practice {
  public:
    Practice(MachineSettings settings, PracticeStart start);

    // Plays until the source ends it, the readings run out or a service fails. A lived
    // limit (settings' maxKeyReads) counts readings lived, not the game's.
    RunReport run(const PracticeSource& source);

    // The events kept: what plays the practice from its start to where it is.
    KeyScript kept() const { return KeyScript(kept_); }
    // The game's reading each rewind went back to: a fresh practice of the kept keys cut
    // there is in the same state.
    const std::vector<std::uint64_t>& landings() const { return landings_; }
    // Called as a rewound machine starts playing the kept keys again.
    std::function<void()> onRewind;
    // Presents the live part of the practice; the replayed part is never shown.
    Host* outer = nullptr;

  private:
    class LiveHost;
    MachineSettings settings_;
    PracticeStart start_;
    std::vector<ScriptEvent> kept_;
    // The clock at each cut: index r is where a run cut after r readings stands.
    std::vector<std::uint64_t> cutMicros_;
    std::vector<std::uint64_t> landings_;
};

// The source of a practice played live: a rewind when takeRewind says the player asked for
// one, else what the host's relay typed into the machine at this reading (collected in
// delivered), Q ending the practice before the game takes it as giving up.
PracticeSource livePracticeSource(Host& host, std::vector<ScriptEvent>& delivered,
                                  std::function<bool()> takeRewind);

// The kept keys as a key script that plays the practice again, with a line saying how.
std::string practiceKeysText(const PracticeStart& start, const KeyScript& kept);

// A practice's rules for a GameRun: it starts at the chosen place and its ships never run
// out. playScriptTo with them plays a fresh practice of a script, cut at a reading.
RunRules practiceRules(const PracticeStart& start);
// Start-up, then the practice's first place; the builder comes next.
Next startPractice(Game& g, const PracticeStart& start);
// A lost ship comes back to the count and the status line.
void keepShips(Game& g);

}  // namespace seaward
