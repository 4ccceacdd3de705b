/*
 * Checks that an eruption shakes the displayed picture sideways through a CRT register, at three
 * levels: the writes the host records, the rendered pixels, and the PNG a headless run saves. The
 * first two tests step updateEruption on a scene set up with the same crater and random position.
 * The last plays the fixture game until a shift comes up, then replays it to that point.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "frontend/common/png_file.h"
#include "frontend/headless/headless_run.h"
#include "hostiles/hostiles.h"
#include "support/fixture_assets.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

Picture shown(const HazardScene& sc) {
    return renderPicture(sc.m.screen().page(), sc.m.background(), sc.m.crtRegister(kCrtSyncRegister),
                         sc.m.crtRegister(kCrtRowsRegister));
}

bool sameRgb(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The register as it stands at the end of each frame, from the host's record of writes.
TEST(HazardShakePicture, TheHostSeesTheShakeFrameByFrame) {
    HazardScene sc;
    sc.g.s.section = 13;
    sc.g.s.craterX = 168, sc.g.s.craterY = 150;
    sc.advanceRandomTo(9.88f);
    std::vector<int> endOfFrame;
    std::vector<std::uint64_t> frameEnds{sc.m.nowMicros()};
    for (int frame = 1; frame <= 14; ++frame) {
        updateEruption(sc.g);
        sc.m.advanceMicros(1000);  // the rest of the pass
        frameEnds.push_back(sc.m.nowMicros());
        endOfFrame.push_back(sc.m.crtRegister(kCrtSyncRegister));
    }
    EXPECT_EQ(endOfFrame,
              (std::vector<int>{44, 45, 46, 45, 44, 45, 46, 45, 44, 45, 46, 45, 45, 45}));
    // Twelve writes for fourteen frames: the register swings 44, 45, 46, 45 three times, and the
    // last two frames leave it alone. So write i belongs to frame i + 1.
    ASSERT_EQ(sc.host.crtWrites.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const CrtRecord& w = sc.host.crtWrites[i];
        EXPECT_EQ(w.reg, 2);
        EXPECT_EQ(w.value, endOfFrame[i]);
        // The list opens with the time before the first frame, so frameEnds[i] is where frame i +
        // 1 starts. A write made in a neighbouring frame falls outside this span.
        EXPECT_GE(w.atMicros, frameEnds[i]);
        EXPECT_LT(w.atMicros, frameEnds[i + 1]);
    }
}

TEST(HazardShakePicture, AShiftedFrameShowsThePictureACellAside) {
    HazardScene sc;
    sc.g.s.section = 13;
    sc.g.s.craterX = 168, sc.g.s.craterY = 150;
    sc.m.putSprite(140, 60, sc.g.spr.sprShipRight);
    sc.m.filledBox(0, 31, 319, 40, 2);
    // A pixel at each edge shows what leaves the screen: shift 8 moves the left one to x 8 and
    // loses the right one, shift -8 moves the right one to 311 and loses the left one.
    sc.m.screen().setPixel(0, 100, 3);
    sc.m.screen().setPixel(319, 101, 3);
    // Taken before the first updateEruption, since it is the unshaken reference for every later
    // frame.
    const Picture calm = shown(sc);
    sc.advanceRandomTo(9.88f);

    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "seaward_shake_picture";
    std::filesystem::create_directories(dir);
    writePng(dir / "calm.png", calm);
    for (int frame = 1; frame <= 3; ++frame) {
        updateEruption(sc.g);
        const int reg = sc.m.crtRegister(kCrtSyncRegister);
        const Picture p = shown(sc);
        writePng(dir / ("frame" + std::to_string(frame) + ".png"), p);
        // A lower register moves the picture right. At 44, x 20 must show calm's x 12, while x 0
        // to 7 have no source pixel and must show palette entry 0.
        const int shift = reg == 44 ? 8 : reg == 46 ? -8 : 0;
        SCOPED_TRACE(testing::Message() << "frame " << frame << " register " << reg);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int from = x - shift;
                const Rgb expect =
                    from >= 0 && from < kScreenWidth
                        ? calm.pixels[static_cast<std::size_t>(y * kScreenWidth + from)]
                        : backgroundPalette()[0];
                ASSERT_TRUE(
                    sameRgb(p.pixels[static_cast<std::size_t>(y * kScreenWidth + x)], expect))
                    << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(std::filesystem::file_size(dir / "frame1.png") > 0);
}

// Gives three bytes a pixel without row padding, the layout rgbOf builds, or an empty vector when
// libpng can't read the file.
std::vector<std::uint8_t> readPngRgb(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    // Set after the header is read, because that call stores the file's own format here, and
    // before PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return rgb;
}

std::vector<std::uint8_t> rgbOf(const Picture& p) {
    std::vector<std::uint8_t> out;
    for (const Rgb& c : p.pixels) out.insert(out.end(), {c.r, c.g, c.b});
    return out;
}

// The game's own screenshot, taken when a run stops on a frame the volcano has shifted.
TEST(HazardShakePicture, TheScreenshotOfAShiftedFrameShowsItShifted) {
    fixture::FixtureDir dir;
    const std::string script = "1 S\n";
    // The first reading at which the picture stands shifted.
    std::uint64_t shifted = 0;
    {
        fixture::FixtureGame fx(dir.path(), parseKeyScript(script), 3000);
        fx.host.onKeyRead = [&](Machine& m, std::uint64_t reading) {
            if (shifted == 0 && m.crtRegister(kCrtSyncRegister) != kCrtNormalSync) shifted = reading;
        };
        runGame(fx.g);
    }
    ASSERT_GT(shifted, 1u);

    std::ofstream(dir.file("keys.txt")) << script;
    Options options;
    options.dataDir = dir.path();
    options.headless = true;
    options.keys = dir.file("keys.txt");
    options.maxReads = shifted - 1;  // stops as it comes to that reading
    options.screenshot = dir.file("shifted.png");
    const RunReport run = runHeadless(options);
    ASSERT_EQ(run.result.outcome, Outcome::Stopped) << run.result.message;

    // The same script and limit again, this time to get the page and registers that the expected
    // picture is rendered from.
    const fixture::FixtureRun same =
        fixture::runFixtureGame(dir.path(), parseKeyScript(script), {.maxKeyReads = shifted - 1});
    ASSERT_EQ(same.crtSync, 44);
    const std::vector<std::uint8_t> png = readPngRgb(dir.file("shifted.png"));
    EXPECT_EQ(png, rgbOf(renderPicture(same.page, same.background, 44, same.crtRows)));
    // Without this, a page that looks the same shifted or not would let the comparison above pass
    // while proving nothing.
    EXPECT_NE(png, rgbOf(renderPicture(same.page, same.background, 45, same.crtRows)));
}

}  // namespace
}  // namespace seaward
