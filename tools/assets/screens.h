#pragma once

#include <filesystem>
#include <memory>

#include "game/game.h"
#include "services/machine.h"

namespace seaward::assets {

// A machine over a data folder with the game's start-up done: sprites cut, tables
// filled, the starting state set. Steps are called on it one at a time.
struct GameRig {
    explicit GameRig(const std::filesystem::path& dataDir);
    Machine m;
    Game g{m};
};

// What the display shows: the page with the background colour and the CRT state.
struct ScreenShot {
    Page page{};
    int background = 0;
    int crtSync = kCrtNormalSync;
    int crtRows = kCrtNormalRows;
};
ScreenShot shoot(const Machine& m);

// Section s as the builder draws it from the starting state on a fresh rig: its half's
// strip first, every enemy afloat, the ship at (150, 40) facing right.
void buildFreshSection(GameRig& rig, int s);

// The cavern as its set-up leaves it before the first frame, on the first visit (a fresh rig).
ScreenShot freshCavern(GameRig& rig);

}  // namespace seaward::assets
