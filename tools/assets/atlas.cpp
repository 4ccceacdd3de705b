/*
 * Draws the game's screens and sprites into image files. A screen is built in a GameRig of its
 * own, so nothing carries over from the one before, then taken as a ScreenShot and turned into a
 * Picture by renderPicture. From there it goes either to a PNG with its raw page beside it, or
 * enlarged into one contact sheet held in memory. Failed writes are gathered as strings and the
 * work goes on, while a rig or builder that throws ends the call.
 */
#include "atlas.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "frontend/common/png_file.h"
#include "rgb_png.h"
#include "screens.h"
#include "sections/sections.h"
#include "services/text.h"
#include "sprite_list.h"

namespace seaward::assets {
namespace {

namespace fs = std::filesystem;

// A failed open leaves the stream in its failed state and the write then does nothing, so the one
// test at the end covers both.
bool writePage(const fs::path& file, const Page& page) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(page.data()),
              static_cast<std::streamsize>(page.size()));
    return static_cast<bool>(out);
}

// The PNG and the page are tried separately: an exception from writePng is caught here, so the
// page and the screens after it are still written. One screen can add two problems.
void writeScreen(const fs::path& dir, const std::string& name, const ScreenShot& shot,
                 std::vector<std::string>& problems) {
    try {
        writePng(dir / (name + ".png"),
                 renderPicture(shot.page, shot.background, shot.crtSync, shot.crtRows));
    } catch (const std::runtime_error& e) {
        problems.push_back(e.what());
    }
    if (!writePage(dir / (name + ".page"), shot.page))
        problems.push_back("cannot write " + (dir / (name + ".page")).string());
}

// Every sprite four times enlarged on grey, in the order they are cut, rows filled left
// to right.
bool writeSpriteSheet(const fs::path& file, const SpriteSet& set) {
    constexpr int kScale = 4, kGap = 12, kWidth = 1280;
    // Sprite pixels index this table directly, so their values must be 0 to 3.
    const std::array<Rgb, 4> colours{Rgb{0, 0, 0}, Rgb{85, 255, 255}, Rgb{255, 85, 255},
                                     Rgb{255, 255, 255}};
    struct Place {
        const Sprite* sprite;
        int x, y;
    };
    // Places are worked out first and painted later, because the sheet's height is known only
    // after the last row has been filled.
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const NamedSprite& n : spriteList(set)) {
        const int w = n.sprite->width * kScale, h = n.sprite->height * kScale;
        // A sprite that would cut into the right margin starts a new row, below the tallest one of
        // the row just ended. Sprites 32 wide take 128 + 12 each: the ninth starts at 1132 and
        // ends at 1260, and the tenth would start at 1272 and so wraps. A sprite must be at most
        // 314 wide to fit between the margins.
        if (x + w + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({n.sprite, x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight + kGap;
    std::vector<Rgb> pixels(static_cast<std::size_t>(kWidth * height), Rgb{96, 96, 96});
    // Colour 0 is painted black instead of being left grey, so the full rectangle of a sprite can
    // be seen.
    for (const Place& p : places)
        for (int sy = 0; sy < p.sprite->height * kScale; ++sy)
            for (int sx = 0; sx < p.sprite->width * kScale; ++sx)
                pixels[static_cast<std::size_t>((p.y + sy) * kWidth + p.x + sx)] =
                    colours[static_cast<std::size_t>(p.sprite->at(sx / kScale, sy / kScale))];
    return writeRgbPng(file, kWidth, height, pixels);
}

constexpr Rgb kSheetGrey{96, 96, 96};
constexpr Rgb kLabelWhite{255, 255, 255};

// Each picture pixel becomes a square of scale by scale sheet pixels through the integer
// divisions. Nothing is clipped, so the caller must leave room for the whole enlarged picture.
void blit(RgbImage& sheet, int x0, int y0, const Picture& picture, int scale) {
    for (int y = 0; y < kScreenHeight * scale; ++y)
        for (int x = 0; x < kScreenWidth * scale; ++x)
            sheet.pixels[static_cast<std::size_t>((y0 + y) * sheet.width + x0 + x)] =
                picture.pixels[static_cast<std::size_t>((y / scale) * kScreenWidth + x / scale)];
}

// A name in the game's own 8x8 letters, twice enlarged.
void label(RgbImage& sheet, int x0, int y0, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& rows = glyph(text[i]);
        // Halving gx and gy doubles the letter, and the highest bit of a row is its leftmost
        // pixel. Only set bits are painted, so the sheet's grey stays behind the text. "SECTION
        // 13" takes 10 * 16 = 160 pixels of a tile 640 wide.
        for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < 16; ++gx)
                if (rows[static_cast<std::size_t>(gy / 2)] & (0x80 >> (gx / 2)))
                    sheet.pixels[static_cast<std::size_t>((y0 + gy) * sheet.width + x0 +
                                                          static_cast<int>(i) * 16 + gx)] =
                        kLabelWhite;
    }
}

Picture screenPicture(const ScreenShot& shot) {
    return renderPicture(shot.page, shot.background, shot.crtSync, shot.crtRows);
}

}  // namespace

RgbImage drawContactSheet(const fs::path& dataDir) {
    using L = SheetLayout;
    constexpr int kTiles = 14;
    RgbImage sheet;
    // The last column and the last tile fix the size: the width is 1984 + 640 + 16 = 2640 and the
    // height 1336 + 400 + 24 + 16 = 1776.
    sheet.width = L::tileX(L::kColumns - 1) + L::kTileWidth + L::kGap;
    sheet.height = L::tileY(kTiles - 1) + L::kTileHeight + L::kLabel + L::kGap;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width * sheet.height), kSheetGrey);
    for (int i = 0; i < kTiles; ++i) {
        GameRig rig(dataDir);
        ScreenShot shot;
        std::string name;
        // Tiles count from 0 and sections from 1, so tile 12 holds section 13 and tile 13 is left
        // for the cavern.
        if (i < 13) {
            buildFreshSection(rig, i + 1);
            shot = shoot(rig.m);
            name = "SECTION " + std::to_string(i + 1);
        } else {
            shot = freshCavern(rig);
            name = "CAVERN";
        }
        blit(sheet, L::tileX(i), L::tileY(i), screenPicture(shot), L::kScale);
        // Letters 16 high, set 4 below the picture, end at 20 and so stay inside the 24 rows kept
        // for the label.
        label(sheet, L::tileX(i), L::tileY(i) + L::kTileHeight + 4, name);
    }
    return sheet;
}

std::vector<std::string> writeContactSheet(const fs::path& dataDir, const fs::path& file) {
    const RgbImage sheet = drawContactSheet(dataDir);
    if (!writeRgbPng(file, sheet.width, sheet.height, sheet.pixels))
        return {"cannot write " + file.string()};
    return {};
}

std::vector<std::string> drawAtlas(const fs::path& dataDir, const fs::path& outDir) {
    std::vector<std::string> problems;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Without the folder no file could be written, so this is the one problem that ends the run
    // early. A folder that already exists is no error.
    if (ec) return {outDir.string() + ": " + ec.message()};
    for (int s = 1; s <= 13; ++s) {
        GameRig rig(dataDir);
        buildFreshSection(rig, s);
        // The leading zero makes the files sort in section order: section-09 comes before
        // section-10.
        writeScreen(outDir, std::string("section-") + (s < 10 ? "0" : "") + std::to_string(s),
                    shoot(rig.m), problems);
    }
    {
        GameRig rig(dataDir);
        drawWestStrip(rig.g);
        writeScreen(outDir, "strip-west", shoot(rig.m), problems);
    }
    {
        GameRig rig(dataDir);
        drawEastStrip(rig.g);
        writeScreen(outDir, "strip-east", shoot(rig.m), problems);
    }
    {
        GameRig rig(dataDir);
        writeScreen(outDir, "cavern", freshCavern(rig), problems);
        // The sprites come from the set this rig already holds, so no further rig is built for
        // them.
        if (!writeSpriteSheet(outDir / "sprites.png", rig.g.spr))
            problems.push_back("cannot write " + (outDir / "sprites.png").string());
    }
    return problems;
}

}  // namespace seaward::assets
