/*
 * Checks the sea sections in two ways. Each section is first built whole, and its screens for the
 * different sunk sets are stored; once all sections are through, checkVoyage gets them together.
 * Each section that builds is then drawn again step by step from its record, to find sprites
 * placed off the screen and fills that run out into the open sea. A section that stops is reported
 * and the loop goes on with the next.
 */
#include <cstdlib>
#include <fstream>
#include <optional>

#include "check_parts.h"
#include "finale/finale.h"
#include "frontend/common/png_file.h"
#include "sea_voyage.h"
#include "sections/sections.h"
#include "startup/level_tables.h"

namespace seaward::assets {
namespace {

std::string sectionName(int s) {
    return cat("section ", num(s));
}
std::string at(int x, int y) {
    return cat("(", num(x), ",", num(y), ")");
}

// Fills and placements, on the section drawn step by step as the builder draws it.

struct FillStep {
    int x, y, fill, border;
};

void checkFillsAndPlaces(const std::filesystem::path& dataDir, int s, Findings& out) {
    GameRig rig(dataDir);
    Machine& m = rig.m;
    const SpriteSet& spr = rig.g.spr;
    if (s >= 8)
        drawEastStrip(rig.g);
    else
        drawWestStrip(rig.g);
    // Clears the screen from row 31 down and keeps the strip's rows above it.
    m.filledBox(0, 31, 320, 200, 0);
    ListReader in(sectionRecord(s));
    // The record is read strictly in order, so the three leading values must be taken even though
    // they are not used here. After them come the counted scenery, the crater, and the fills.
    in.next();
    in.next();
    in.next();
    const auto place = [&](const Sprite& sp, const char* what) {
        // Both numbers are read before the test, x first, so a place that is refused still leaves
        // the reader at the right value for the next one.
        const int x = in.next(), y = in.next();
        if (x < 0 || y < 0 || x + sp.width > kScreenWidth || y + sp.height > kScreenHeight) {
            out.push_back(cat(sectionName(s), ": ", what, " at ", at(x, y), " leaves the screen"));
            return;
        }
        m.putSprite(x, y, sp);
    };
    for (int n = in.next(); n > 0; --n) place(spr.sprSceneryLarge, "sprSceneryLarge");
    for (int n = in.next(); n > 0; --n) place(spr.sprScenerySmall, "sprScenerySmall");
    if (in.next() != 0) place(spr.sprCrater, "sprCrater");
    m.setPoint(0, 100);
    try {
        drawPicture(rig.g, s);
    } catch (const RunEnded& e) {
        out.push_back(cat(sectionName(s), ": picture ", num(s), ": ", e.what()));
        // The fills are bounded by the lines of the picture, so without it their check would mean
        // nothing.
        return;
    }
    // The open sea is the water the fresh ship floats in, before any fill runs.
    const Screen& screen = m.screen();
    // Only when this variable is set, the section is also saved as it stands before the fills.
    if (const char* dir = std::getenv("SEAWARD_ASSETS_REACH")) {
        const auto base = std::filesystem::path(dir) / cat("unfilled-", num(s));
        writePng(cat(base.string(), ".png"),
                 renderPicture(screen.page(), 0, kCrtNormalSync, kCrtNormalRows));
        std::ofstream(cat(base.string(), ".page"), std::ios::binary)
            .write(reinterpret_cast<const char*>(screen.page().data()), kPageBytes);
    }
    // The flood starts inside the area of the fresh ship, which is not drawn here, and spreads
    // over pixels of colour 0 through their four neighbours.
    const Point seed{kFreshShipX + 8, kFreshShipY + 7};
    std::vector<std::uint8_t> sea(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0);
    std::vector<Point> todo;
    if (screen.pixel(seed.x, seed.y) == 0) todo.push_back(seed);
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        // Neighbours are queued without a bounds test, so this line must come before the index
        // below: it relies on pixel giving a value other than 0 off the screen.
        if (screen.pixel(p.x, p.y) != 0) continue;
        auto& cell = sea[static_cast<std::size_t>(p.y * kScreenWidth + p.x)];
        // A pixel can be queued by several neighbours; the mark lets it spread once and makes the
        // flood end.
        if (cell) continue;
        cell = 1;
        todo.push_back({p.x + 1, p.y});
        todo.push_back({p.x - 1, p.y});
        todo.push_back({p.x, p.y + 1});
        todo.push_back({p.x, p.y - 1});
    }
    const int fills = in.next();
    for (int i = 1; i <= fills; ++i) {
        // Braces guarantee that the four reads run from left to right, so the order of the fields
        // must stay that of the record.
        const FillStep f{in.next(), in.next(), in.next(), in.next()};
        const std::string what = cat("fill ", num(i), " at ", at(f.x, f.y));
        if (f.x < 0 || f.y < 0 || f.x >= kScreenWidth || f.y >= kScreenHeight)
            out.push_back(cat(sectionName(s), ": ", what, " lies off the screen"));
        m.paint(f.x, f.y, f.fill, f.border);
        int leaked = 0;
        Point first{};
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (sea[static_cast<std::size_t>(y * kScreenWidth + x)] &&
                    screen.pixel(x, y) != 0) {
                    if (leaked++ == 0) first = {x, y};
                    // A pixel is taken out of the sea once counted, so a leak is charged to the
                    // fill that made it. If fill 2 leaks 40 pixels, fill 3 is reported only for
                    // those it adds.
                    sea[static_cast<std::size_t>(y * kScreenWidth + x)] = 0;
                }
        if (leaked > 0)
            out.push_back(cat(sectionName(s), ": ", what, " leaks into the open sea (", num(leaked),
                              " pixels, first at ", at(first.x, first.y), ")"));
    }
}

}  // namespace

void checkSea(const std::filesystem::path& dataDir, Findings& out) {
    SeaScreens seas;
    // This rig stays without a section and outlives the loop, because the probes are taken from it
    // and checkVoyage needs it at the end.
    std::optional<GameRig> first;
    std::optional<ShipProbes> probes;
    for (int s = 1; s <= kSections; ++s) {
        try {
            GameRig rig(dataDir);
            if (!first) {
                first.emplace(dataDir);
                probes = shipProbes(*first);
            }
            buildFreshSection(rig, s);
            for (int sunk = 0; sunk < kSunkSets; ++sunk)
                seas[static_cast<std::size_t>(s)][static_cast<std::size_t>(sunk)] =
                    seaScreen(rig, s, sunk, *probes);
        } catch (const RunEnded& e) {
            out.push_back(cat(sectionName(s), ": the builder stops: ", e.what()));
            // The fills are not checked for a section that cannot be built.
            continue;
        }
        try {
            checkFillsAndPlaces(dataDir, s, out);
        } catch (const RunEnded& e) {
            out.push_back(cat(sectionName(s), ": ", e.what()));
        }
    }
    // It is empty only if start-up failed for every section, and then there is nothing to sail
    // through.
    if (first) checkVoyage(*first, seas, *probes, out);
}

}  // namespace seaward::assets
