/*
 * Works out where the ship can sail on the whole sea and what stops it. seaScreen turns a built
 * section into screens with and without enemies and a table of open places, tested with the seven
 * probes. checkVoyage seeds a Voyage with the ships that can appear; sailEverywhere then takes
 * states off its stack, tries the steering moves and queues the states they lead to, while arrive
 * handles crossings into another section. The reports read the finished search.
 */
#include "sea_voyage.h"

#include <algorithm>

#include "finale/finale.h"
#include "hostiles/hostiles.h"
#include "play/play.h"
#include "sea_space.h"

namespace seaward::assets {
namespace {

// Outside the image the answer is 0, which leaves the screen's colour unchanged in the XOR that
// agree makes.
int spritePixel(const Sprite& sp, int x, int y) {
    return x < 0 || y < 0 || x >= sp.width || y >= sp.height ? 0 : sp.at(x, y);
}

}  // namespace

// Bit k - 1 stands for enemy k, so a sunk value of 5 (binary 101) gives "enemies 1, 3".
std::string sunkName(int sunk) {
    std::vector<int> ks;
    for (int k = 1; k <= kShipsPerSection; ++k)
        if (sunk & (1 << (k - 1))) ks.push_back(k);
    if (ks.empty()) return "none";
    std::string text = ks.size() == 1 ? "enemy " : "enemies ";
    for (std::size_t i = 0; i < ks.size(); ++i) text.append(cat(i ? ", " : "", num(ks[i])));
    return text;
}

// The screen passed in holds no ship, so XOR with the ship's image gives the colour a probe would
// see once it is drawn. Image colour 3 over black gives 3, but over scenery of colour 2 it gives
// 1. One mismatch among the seven fails the place.
bool ShipProbes::agree(const Screen& screen, int x, int y, int f) const {
    for (std::size_t i = 0; i < 7; ++i) {
        const int c = screen.pixel(x + dx[i], y + dy[i]);
        if (c < 0) return false;
        // The left-facing image is drawn 3 right of and 2 above the ship's place.
        const int img =
            f == 0 ? spritePixel(*right, dx[i], dy[i]) : spritePixel(*left, dx[i] - 3, dy[i] + 2);
        if ((c ^ img) != colour[i]) return false;
    }
    return true;
}

// The game's arrays count the probes from 1, these from 0. The images are pointed to, not copied,
// so the rig must outlive the result.
ShipProbes shipProbes(const GameRig& rig) {
    ShipProbes p;
    p.right = &rig.g.spr.sprShipRight;
    p.left = &rig.g.spr.sprShipLeft;
    for (std::size_t i = 0; i < 7; ++i) {
        p.dx[i] = static_cast<int>(rig.g.s.shipProbeDX[i + 1]);
        p.dy[i] = static_cast<int>(rig.g.s.shipProbeDY[i + 1]);
        p.colour[i] = static_cast<int>(rig.g.s.shipProbeColour[i + 1]);
    }
    return p;
}

SeaScreen seaScreen(const GameRig& built, int s, int sunk, const ShipProbes& probes) {
    const SpriteSet& spr = built.g.spr;
    const GameState& st = built.g.s;
    SeaScreen sea;
    Screen base = built.m.screen();
    // Drawing is XOR, so putting the ship again exactly where the builder drew it takes it off.
    // Any other place or image would leave stray pixels that the probes would take for scenery.
    base.putSprite(roundCoord(st.shipX), roundCoord(st.shipY), spr.sprShipRight);
    for (int k = 1; k <= kShipsPerSection; ++k) {
        const auto j = slot(s, k);
        const auto kk = static_cast<std::size_t>(k);
        sea.afloat[kk] = (sunk & (1 << (k - 1))) == 0;
        sea.enemy[kk] = {static_cast<int>(st.enemyX[j]), static_cast<int>(st.enemyY[j])};
        // The builder drew every enemy in its first image; drawing it again removes it.
        base.putSprite(sea.enemy[kk].x, sea.enemy[kk].y, shownImage(spr, 0));
    }
    sea.noEnemies = base;
    // enemyFrame runs 0 to 4; each value shows one of the images.
    std::vector<const Sprite*> images;
    for (int frame = 0; frame <= 4; ++frame) {
        const Sprite* image = &shownImage(spr, frame);
        // Several frames may show the same image; comparing addresses keeps one of each, so no
        // look is tested twice.
        if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
    }
    const auto drawn = [&](const Sprite& image) {
        Screen screen = base;
        for (int k = 1; k <= kShipsPerSection; ++k)
            if (sea.afloat[static_cast<std::size_t>(k)])
                screen.putSprite(sea.enemy[static_cast<std::size_t>(k)].x,
                                 sea.enemy[static_cast<std::size_t>(k)].y, image);
        return screen;
    };
    for (const Sprite* image : images) sea.looks.push_back(drawn(*image));
    // The first pass animates the enemies once before the probes look.
    const Screen first = drawn(shownImage(spr, 1));
    const auto cells = static_cast<std::size_t>(kFacings * kScreenHeight * kScreenWidth);
    sea.open.assign(cells, 0);
    sea.openFirst.assign(cells, 0);
    for (int f = 0; f < kFacings; ++f)
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const auto i = static_cast<std::size_t>((f * kScreenHeight + y) * kScreenWidth + x);
                sea.openFirst[i] = probes.agree(first, x, y, f) ? 1 : 0;
                // Open asks for agreement on the first pass and with every image the enemies can
                // show, so an open place is also open at first. One that is open only at first is
                // spoiled by a later image.
                bool ok = sea.openFirst[i] != 0;
                for (const Screen& l : sea.looks) ok = ok && probes.agree(l, x, y, f);
                sea.open[i] = ok ? 1 : 0;
            }
    return sea;
}

void launchShips(const GameRig& start, Voyage& v, Findings& out) {
    // This is an index into the speeds, not pixels a pass: steering puts the ship's first speed at
    // 0.
    const int firstSpeed = 0;
    // A fresh ship appears after a loss wherever the ship was lost, whatever was sunk.
    for (int s = 1; s <= kSections; ++s) {
        std::vector<int> closed;
        for (int sunk = 0; sunk < kSunkSets; ++sunk) {
            const SeaScreen* here = v.sea(s, sunk);
            if (!here) continue;
            if (here->isOpen(kFreshShipX, kFreshShipY, 0))
                v.space.visit({s, sunk, kFreshShipX, kFreshShipY, 0, firstSpeed});
            else
                closed.push_back(sunk);
        }
        for (const int sunk : closed)
            out.push_back(cat(sectionName(s), ": a fresh ship at (", num(kFreshShipX), ",",
                              num(kFreshShipY), ") is not on open water (sunk: ", sunkName(sunk),
                              ")"));
    }
    const GameState& g0 = start.g.s;
    const int startX = roundCoord(g0.shipX), startY = roundCoord(g0.shipY);
    if (const SeaScreen* here = v.sea(g0.section, 0)) {
        if (here->isOpen(startX, startY, 0))
            v.space.visit({g0.section, 0, startX, startY, 0, firstSpeed});
        else
            out.push_back(cat(sectionName(g0.section), ": the starting ship at (", num(startX), ",",
                              num(startY), ") is not on open water"));
    }
}

namespace {

// The ship crosses into the next section: whatever the player sank there before, it lets
// the ship in, rams an enemy ship there, or traps it.
void arrive(Voyage& v, const State& from, const Move& mv) {
    // A state remembers only the enemies sunk in its own section, so every sunk set of the section
    // entered has to be tried.
    for (int sunk = 0; sunk < kSunkSets; ++sunk) {
        const SeaScreen* there = v.sea(mv.to.s, sunk);
        if (!there) continue;
        State in = mv.to;
        in.sunk = sunk;
        if (there->isOpen(in.x, in.y, in.f)) {
            // This has to be asked before visit marks the state. An arrival already reached some
            // other way is not listed again.
            if (!v.space.was(in)) v.arrivals.push_back(in);
            v.space.visit(in);
            continue;
        }
        // Neither a trap nor a place to sail on from: the ship passes the first look but not every
        // enemy image.
        if (there->isOpenFirst(in.x, in.y, in.f)) continue;
        if (const int k = v.rams(*there, sunk, in.x, in.y, in.f)) {
            in.sunk |= 1 << (k - 1);
            v.space.visit(in);
            continue;
        }
        // The height left is also the height of arrival, since steer carries y across the edge
        // unchanged.
        v.traps[{from.s, mv.leave == Leave::East ? 1 : -1, from.y}].insert({from.sunk, sunk});
    }
}

}  // namespace

void sailEverywhere(Voyage& v) {
    // States found on the way go onto the same stack, and the loop ends when no unvisited one
    // turns up.
    while (const std::optional<State> next = v.space.next()) {
        const State t = *next;
        const SeaScreen& here = *v.sea(t.s, t.sunk);
        // A bomb can sink any ship afloat at any pass.
        for (int k = 1; k <= kShipsPerSection; ++k) {
            const int sunk = t.sunk | (1 << (k - 1));
            // An enemy already sunk leaves the set unchanged and is skipped; otherwise the ship
            // keeps its place, facing and speed.
            if (sunk != t.sunk && v.sea(t.s, sunk)) v.space.visit({t.s, sunk, t.x, t.y, t.f, t.v});
        }
        for (const int h : kHorizontal)
            for (const int vertical : kVertical)
                for (const bool toggle : {false, true}) {
                    const Move mv = v.st.steer(t, h, vertical, toggle);
                    if (mv.leave != Leave::Stays) {
                        arrive(v, t, mv);
                        continue;
                    }
                    const State& n = mv.to;
                    // With a shipBottom of 15 on 200 rows, height 184 still fits (184 + 15 = 199)
                    // and 185 does not. Such a move is noted by its x and goes no further.
                    if (n.y + v.shipBottom >= kScreenHeight) {
                        v.offScreen[static_cast<std::size_t>(t.s)].push_back(n.x);
                        continue;
                    }
                    if (here.isOpen(n.x, n.y, n.f)) {
                        v.space.visit(n);
                        continue;
                    }
                    // Probes that meet an enemy whose corner is the first in the box ram it.
                    const int k = v.rams(here, t.sunk, n.x, n.y, n.f);
                    // Neither open water nor a ram means the ship is lost there, so no state
                    // follows.
                    if (k == 0) continue;
                    State after = n;
                    // The ship sails on from the place of the ram, with enemy k now counted as
                    // sunk.
                    after.sunk |= 1 << (k - 1);
                    if (!v.sea(t.s, after.sunk)) continue;
                    v.space.visit(after);
                    v.rammed[static_cast<std::size_t>(t.s)][static_cast<std::size_t>(t.sunk)]
                            [static_cast<std::size_t>(k)] = true;
                }
    }
}

void checkVoyage(const GameRig& start, const SeaScreens& seas, const ShipProbes& probes,
                 Findings& out) {
    // Seeding must come before the search, and the search must run dry before the reports; a
    // report made earlier would take places not yet visited for unreachable ones.
    Voyage v(seas, probes, start.g.s.shipSpeed);
    launchShips(start, v, out);
    sailEverywhere(v);
    reportTraps(v, out);
    reportDoomedArrivals(v, out);
    reportSections(v, out);
    reportDiveSpot(v, out);
    reportThinWalls(v, out);
    reportDiveColumns(start, v, out);
    writeReachMaps(v);
}

}  // namespace seaward::assets
