#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/common/picture.h"
#include "hostiles/hostiles.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

Picture shown(const HazardScene& sc) {
    return renderPicture(sc.m.screen().page(), sc.m.background(), sc.m.crtRegister(2),
                         sc.m.crtRegister(6));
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
        endOfFrame.push_back(sc.m.crtRegister(2));
    }
    EXPECT_EQ(endOfFrame,
              (std::vector<int>{44, 45, 46, 45, 44, 45, 46, 45, 44, 45, 46, 45, 45, 45}));
    ASSERT_EQ(sc.host.crtWrites.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const CrtRecord& w = sc.host.crtWrites[i];
        EXPECT_EQ(w.reg, 2);
        EXPECT_EQ(w.value, endOfFrame[i]);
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
    sc.m.screen().setPixel(0, 100, 3);
    sc.m.screen().setPixel(319, 101, 3);
    const Picture calm = shown(sc);
    sc.advanceRandomTo(9.88f);

    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "seaward_shake_picture";
    std::filesystem::create_directories(dir);
    writePng(dir / "calm.png", calm);
    for (int frame = 1; frame <= 3; ++frame) {
        updateEruption(sc.g);
        const int reg = sc.m.crtRegister(2);
        const Picture p = shown(sc);
        writePng(dir / ("frame" + std::to_string(frame) + ".png"), p);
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

}  // namespace
}  // namespace seaward
