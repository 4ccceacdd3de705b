// The atlas screens, as the section builder and the cavern set-up draw them on the golden
// runs' own assets, against the golden screens, outside the text cells each side prints in
// its own font.
#include <gtest/gtest.h>

#include "screens.h"
#include "support/golden_data.h"

namespace seaward {
namespace {

struct GoldenScreen {
    std::string name;
    int section;  // 0: the cavern
    std::vector<golden::TextCells> textCells;
};

std::vector<GoldenScreen> goldenScreens() {
    std::vector<GoldenScreen> screens;
    for (int s = 1; s <= 13; ++s) {
        GoldenScreen screen{
            std::string("section-") + (s < 10 ? "0" : "") + std::to_string(s), s, {{25, 1, 40}}};
        if (s == 10) screen.textCells.push_back({20, 12, 28});  // the caption
        screens.push_back(screen);
    }
    screens.push_back({"cavern", 0, {{25, 1, 40}, {1, 1, 40}}});  // and the level line
    return screens;
}

TEST(GoldenScreens, EveryAtlasScreenMatchesOutsideItsText) {
    const std::string mismatch = golden::assetsMismatch();
    ASSERT_TRUE(mismatch.empty()) << mismatch;
    for (const GoldenScreen& screen : goldenScreens()) {
        assets::GameRig rig(golden::goldenAssetsDir());
        Page page{};
        if (screen.section == 0) {
            page = assets::freshCavern(rig).page;
        } else {
            assets::buildFreshSection(rig, screen.section);
            page = rig.m.screen().page();
        }
        const Page want =
            golden::readPage(golden::goldenDir() / "screens" / (screen.name + ".page"));
        const std::string difference = golden::firstPixelDifference(page, want, screen.textCells);
        EXPECT_TRUE(difference.empty())
            << screen.name << " differs from its golden screen: " << difference;
    }
}

}  // namespace
}  // namespace seaward
