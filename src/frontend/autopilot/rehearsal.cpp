#include "frontend/autopilot/rehearsal.h"

#include "finale/finale.h"
#include "play/play.h"
#include "run/run.h"

namespace seaward {
namespace {

struct HorizonReached {};

class RehearsalHost : public Host {
  public:
    RehearsalHost(const std::vector<std::string>& keys, std::uint64_t firstRead,
                  std::size_t horizon)
        : keys_(keys), firstRead_(firstRead), horizon_(horizon) {}

    void beforeKeyRead(Machine& machine, std::uint64_t readNumber) override {
        const std::size_t i = static_cast<std::size_t>(readNumber - firstRead_);
        reads = i;
        if (state && startedInCave) {
            // Back on the sea the visit is over: a ship marked lost during the dive is lost
            // now whatever the diver did, so it does not count against the visit.
            if (state->inCave == 0) {
                visitEnded = true;
                throw HorizonReached{};
            }
            if (state->shipsLeft < shipsInCave && firstLoss == 0) firstLoss = i;
            shipsInCave = state->shipsLeft;
        }
        // Once a ship is marked lost there is nothing more to learn.
        if (i >= horizon_ || (state && i > 0 && state->shipLost == 1)) throw HorizonReached{};
        if (i < keys_.size() && !keys_[i].empty()) machine.keyboard().type(keys_[i]);
    }

    std::size_t reads = 0;
    const GameState* state = nullptr;
    bool startedInCave = false;
    bool visitEnded = false;
    int shipsInCave = 0;
    std::size_t firstLoss = 0;

  private:
    const std::vector<std::string>& keys_;
    std::uint64_t firstRead_;
    std::size_t horizon_;
};

}  // namespace

void resumeSea(Game& g) {
    // The steering's tone and its note of the height before the move change nothing when
    // played again, so the copy can take up the pass from the steering's start.
    const auto next = steerShip(g);
    runActivities(g, next ? *next : Next::FrameLoop);
}

void resumeCave(Game& g) {
    if (!moveDiver(g)) caveLoop(g);
    // A finished visit leaves the dive step, and the frame loop has section 13 built.
    runActivities(g, Next::BuildSection);
}

namespace {

MachineSettings copySettings(const Machine& machine) {
    MachineSettings settings = machine.settings();
    settings.writesDisabled = true;
    settings.maxKeyReads.reset();
    return settings;
}

}  // namespace

GameCopy::GameCopy(const Machine& real, const Game& g, Host* host)
    : machine(real, copySettings(real), host), game(machine) {
    game.s = g.s;
    game.spr = g.spr;
}

RehearsalOutcome rehearse(const Machine& machine, const Game& game, const ResumeFromRead& resume,
                          const std::vector<std::string>& keys, std::size_t horizon) {
    RehearsalHost host(keys, machine.keyReads(), horizon);
    GameCopy copied(machine, game, &host);
    // The reading in progress is taken again by the copy.
    copied.machine.rewindKeyRead();
    Game& sim = copied.game;
    host.state = &sim.s;
    host.startedInCave = game.s.inCave == 1;
    host.shipsInCave = game.s.shipsLeft;
    RehearsalOutcome out;
    try {
        resume(sim);
    } catch (const HorizonReached&) {
    } catch (const RunEnded&) {
        out.ended = true;
    }
    out.reads = host.reads;
    out.visitEnded = host.visitEnded;
    out.firstLossRead = host.firstLoss;
    out.lost = host.visitEnded ? host.shipsInCave < game.s.shipsLeft
                               : sim.s.shipsLeft < game.s.shipsLeft || sim.s.shipLost == 1;
    out.state = sim.s;
    out.page = copied.machine.screen().page();
    return out;
}

}  // namespace seaward
