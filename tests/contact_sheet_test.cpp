// The contact sheet of seaward-assets: every tile is the screen the game draws, in order,
// twice enlarged, with its name under it on the grey sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "atlas.h"
#include "screens.h"

namespace seaward {
namespace {

using L = assets::SheetLayout;

Rgb at(const assets::RgbImage& sheet, int x, int y) {
    return sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)];
}

bool same(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(ContactSheet, EachTileIsItsScreenEnlargedAndNamed) {
    const auto dataDir = std::filesystem::path(SEAWARD_BINARY_DIR) / "data";
    const assets::RgbImage sheet = assets::drawContactSheet(dataDir);
    ASSERT_EQ(sheet.width, L::kGap + 4 * (L::kTileWidth + L::kGap));
    ASSERT_EQ(sheet.height, L::kGap + 4 * (L::kTileHeight + L::kLabel + L::kGap));
    ASSERT_EQ(sheet.pixels.size(), static_cast<std::size_t>(sheet.width * sheet.height));
    const Rgb grey = at(sheet, 0, 0);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        assets::GameRig rig(dataDir);
        assets::ScreenShot shot;
        if (i < 13) {
            assets::buildFreshSection(rig, i + 1);
            shot = assets::shoot(rig.m);
        } else {
            shot = assets::freshCavern(rig);
        }
        const Picture want = renderPicture(shot.page, shot.background, shot.crtSync, shot.crtRows);
        int wrong = 0;
        for (int y = 0; y < L::kTileHeight; ++y)
            for (int x = 0; x < L::kTileWidth; ++x)
                if (!same(at(sheet, L::tileX(i) + x, L::tileY(i) + y),
                          want.pixels[static_cast<std::size_t>((y / 2) * kScreenWidth + x / 2)]))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        // The name: white letters on the grey band under the tile, and grey round it.
        int white = 0;
        for (int y = 0; y < L::kLabel; ++y)
            for (int x = 0; x < L::kTileWidth; ++x)
                if (same(at(sheet, L::tileX(i) + x, L::tileY(i) + L::kTileHeight + y),
                         Rgb{255, 255, 255}))
                    ++white;
        EXPECT_GT(white, 100);
        EXPECT_TRUE(same(at(sheet, L::tileX(i) - 1, L::tileY(i) - 1), grey));
        EXPECT_TRUE(same(at(sheet, L::tileX(i) + L::kTileWidth, L::tileY(i)), grey));
    }
    // The two tiles the last row leaves free stay grey.
    EXPECT_TRUE(same(at(sheet, L::tileX(14) + 5, L::tileY(14) + 5), grey));
    EXPECT_TRUE(same(at(sheet, L::tileX(15) + 5, L::tileY(15) + 5), grey));
}

}  // namespace
}  // namespace seaward
