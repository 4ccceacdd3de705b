/*
 * Brings the game's own code to a chosen screen and copies what the display shows. The builders
 * change the rig they are given, so a picture of the starting state needs a fresh one.
 */
#include "screens.h"

#include "finale/finale.h"
#include "sections/sections.h"
#include "startup/start_up.h"

namespace seaward::assets {
namespace {

// Stops the cavern at its first frame's tone, when the set-up is complete on the screen.
class FirstToneStop : public Host {
  public:
    explicit FirstToneStop(Machine& m) : m_(m) {}
    void toneStarted(std::uint64_t, int, int) override {
        // The copy is taken before the throw, which leaves the set-up at once and is the only way
        // out of it from here.
        shot = shoot(m_);
        throw RunEnded(Outcome::Stopped, "cavern set up");
    }
    ScreenShot shot;

  private:
    Machine& m_;
};

}  // namespace

GameRig::GameRig(const std::filesystem::path& dataDir) : m(MachineSettings{dataDir, {}, {}}) {
    startUp(g);
}

ScreenShot shoot(const Machine& m) {
    return ScreenShot{m.screen().page(), m.background(), m.crtRegister(2), m.crtRegister(6)};
}

void buildFreshSection(GameRig& rig, int s) {
    // Only the section is set; all else the builder reads is whatever the rig's state holds.
    rig.g.s.section = s;
    buildSectionScreen(rig.g);
}

ScreenShot freshCavern(GameRig& rig) {
    FirstToneStop stop(rig.m);
    rig.m.setHost(&stop);
    try {
        enterCave(rig.g);
    } catch (const RunEnded& e) {
        // Only the stop thrown above is expected; any other end of the run goes on to the caller.
        if (e.outcome() != Outcome::Stopped) throw;
    }
    // The host is a local object, so the machine must let go of it before this returns.
    rig.m.setHost(nullptr);
    return stop.shot;
}

}  // namespace seaward::assets
