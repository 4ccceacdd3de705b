#include "frontend/session/practice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "finale/finale.h"
#include "startup/start_up.h"

namespace seaward {
namespace {

// Thrown out of the game by the host when the player rewinds; the practice catches it.
struct Rewind {};

}  // namespace

Next startPractice(Game& g, const PracticeStart& start) {
    const Next next = startUp(g);
    GameState& s = g.s;
    if (start.cavern) {
        // Every enemy ship sunk and the ship over the dive spot: the first pass dives.
        for (int section = 1; section <= kSections; ++section)
            for (int k = 1; k <= kShipsPerSection; ++k) s.enemyDown[slot(section, k)] = 1;
        s.killCount = kEnemyShips;
        s.section = kDiveSection;
        s.shipX = 140;
    } else if (start.section != 0 && start.section != s.section) {
        // A ship that does not start the game starts where a lost one comes back.
        s.section = start.section;
        s.shipX = kFreshShipX;
        s.shipY = kFreshShipY;
    }
    return next;
}

RunRules practiceRules(const PracticeStart& start) {
    return {[start](Game& g) { return startPractice(g, start); }, keepShips};
}

void keepShips(Game& g) {
    if (g.s.shipsLeft >= kPracticeShips) return;
    g.s.shipsLeft = kPracticeShips;
    g.m.locate(25, 30);
    g.m.printText("SHIPS =");
    g.m.printNumber(static_cast<float>(g.s.shipsLeft));
}

class Practice::LiveHost : public Host {
  public:
    LiveHost(Practice& p, const PracticeSource& source, std::uint64_t& lived,
             std::optional<std::uint64_t> replayTo)
        : p_(p),
          source_(source),
          lived_(lived),
          replayTo_(replayTo.value_or(0)),
          replaying_(replayTo.has_value()) {}
    GameRun* run = nullptr;

    void beforeKeyRead(Machine& m, std::uint64_t n) override {
        run->keepRules();
        if (p_.cutMicros_.size() < n) p_.cutMicros_.resize(n);
        p_.cutMicros_[n - 1] = m.nowMicros();
        if (replaying_ && n <= replayTo_) {
            for (; next_ < p_.kept_.size() && p_.kept_[next_].reading <= n; ++next_)
                if (p_.kept_[next_].reading == n) applyScriptEvent(m, p_.kept_[next_]);
        } else {
            replaying_ = false;
            // The source sees the machine as a practice cut after the previous reading.
            PracticeInput input = source_(run->game(), ++lived_);
            if (input.end) throw RunEnded(Outcome::Stopped, "practice ended");
            if (input.rewind) throw Rewind{};
            for (ScriptEvent& e : input.events) {
                e.reading = n;
                if (!input.applied) applyScriptEvent(m, e);
                p_.kept_.push_back(std::move(e));
            }
        }
    }
    void sync(Machine& m) override {
        if (live()) p_.outer->sync(m);
    }
    void toneStarted(std::uint64_t at, int hz, int units) override {
        if (live()) p_.outer->toneStarted(at, hz, units);
    }
    void speakerSilenced(std::uint64_t at) override {
        if (live()) p_.outer->speakerSilenced(at);
    }
    void crtWritten(int reg, int value, std::uint64_t at) override {
        if (live()) p_.outer->crtWritten(reg, value, at);
    }
    void backgroundChanged(int colour, std::uint64_t at) override {
        if (live()) p_.outer->backgroundChanged(colour, at);
    }

  private:
    // A rewound machine shows nothing until it reaches where the rewind went back to.
    bool live() const { return p_.outer && !replaying_; }
    Practice& p_;
    const PracticeSource& source_;
    std::uint64_t& lived_;
    std::uint64_t replayTo_;
    bool replaying_;
    std::size_t next_ = 0;
};

PracticeSource livePracticeSource(Host& host, std::vector<ScriptEvent>& delivered,
                                  std::function<bool()> takeRewind) {
    return [&host, &delivered, takeRewind = std::move(takeRewind)](Game& g, std::uint64_t) {
        PracticeInput input;
        if (takeRewind()) {
            input.rewind = true;
            return input;
        }
        host.beforeKeyRead(g.m, g.m.keyReads());
        input.events = std::exchange(delivered, {});
        input.applied = true;
        for (const ScriptEvent& e : input.events)
            if (e.kind == ScriptEvent::Kind::Key && e.key == "Q") input.end = true;
        return input;
    };
}

std::string practiceKeysText(const PracticeStart& start, const KeyScript& kept) {
    const std::string from =
        start.cavern ? "the cavern"
                     : "section " + std::to_string(start.section ? start.section : kSections);
    const std::string option = start.cavern    ? " --cavern"
                               : start.section ? " --section " + std::to_string(start.section)
                                               : "";
    std::string text = "# keys of a practice from " + from + "; play it again with --practice" +
                       option + " --headless --keys\n";
    for (std::size_t i = 0; i < kept.size(); ++i) text += formatScriptEvent(kept[i]) + "\n";
    return text;
}

Practice::Practice(MachineSettings settings, PracticeStart start)
    : settings_(std::move(settings)), start_(start) {
    settings_.writesDisabled = true;
}

RunReport Practice::run(const PracticeSource& source) {
    std::uint64_t lived = 0;
    // The game's readings replayed before the practice goes on live: none at first.
    std::optional<std::uint64_t> replayTo;
    for (;;) {
        LiveHost host(*this, source, lived, replayTo);
        MachineSettings settings = settings_;
        // A limit counts the readings lived: those left after the ones replayed.
        if (settings_.maxKeyReads)
            settings.maxKeyReads = replayTo.value_or(0) + *settings_.maxKeyReads -
                                   std::min(lived, *settings_.maxKeyReads);
        GameRun run(settings, host, practiceRules(start_));
        host.run = &run;
        if (replayTo && onRewind) onRewind();
        RunReport report;
        try {
            report = run.play();
        } catch (const Rewind&) {
            const std::uint64_t now = cutMicros_[run.machine().keyReads() - 1];
            // The last cut at least five seconds back, else the start.
            std::uint64_t to = run.machine().keyReads() - 1;
            while (to > 0 && cutMicros_[to] + kRewindMicros > now) --to;
            cutMicros_.resize(to + 1);
            kept_.erase(std::find_if(kept_.begin(), kept_.end(),
                                     [&](const ScriptEvent& e) { return e.reading > to; }),
                        kept_.end());
            landings_.push_back(to);
            replayTo = to;
            continue;
        }
        // Practice never hands over: nothing of the game's is written or started.
        if (report.result.outcome == Outcome::HandedOver)
            report.result = {Outcome::Stopped, "practice ended"};
        return report;
    }
}

}  // namespace seaward
