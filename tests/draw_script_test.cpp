/*
 * Checks the drawing language of Screen::drawScript at its edges: malformed scripts, blank ones,
 * huge movements and a fault halfway through. A bad script has to end in RunEnded with the illegal
 * function call text. The later tests read lastPoint, drawColour and workPixels to see what a
 * script left behind, since pen and scale carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/run_end.h"
#include "services/screen.h"

namespace seaward {
namespace {

struct BadScript {
    const char* what;
    std::string script;
};

class DrawScriptRejects : public testing::TestWithParam<BadScript> {};

TEST_P(DrawScriptRejects, WithIllegalFunctionCall) {
    Screen screen;
    try {
        screen.drawScript(GetParam().script);
        FAIL() << "accepted " << GetParam().script;
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Error);
        EXPECT_STREQ(e.what(), kIllegalFunctionCall);
    }
}

// The limits are tried one step outside: 32768 for a length, 256 for colour and scale, 4 for the
// angle. The NUL case passes its length of 5, because a plain literal would end at the NUL and
// leave the valid script R5.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DrawScriptRejects,
    testing::Values(
        BadScript{"unknown command", "R10 X5"}, BadScript{"unknown letter at the end", "R10 Z"},
        BadScript{"paint command not in the language", "P1,3"},
        BadScript{"variable reference", "R=N;"}, BadScript{"M without numbers", "M"},
        BadScript{"M without y", "M10"}, BadScript{"M with a comma but no y", "M10,"},
        BadScript{"M without x", "M,10"}, BadScript{"M with a lone sign", "M+,5"},
        BadScript{"M without the comma", "M10 20"}, BadScript{"lone plus", "R+"},
        BadScript{"lone minus before a command", "U- R5"}, BadScript{"length too large", "R32768"},
        BadScript{"very long number", "D" + std::string(400, '9')},
        BadScript{"M coordinate too large", "M99999,0"}, BadScript{"C without a number", "C"},
        BadScript{"colour above a byte", "C256"}, BadScript{"scale 0", "S0"},
        BadScript{"scale above a byte", "S256"}, BadScript{"angle 4", "A4"},
        BadScript{"negative angle", "A-1"}, BadScript{"number without a command", "BM10,10 25"},
        BadScript{"byte above 127", "R5\xff"}, BadScript{"NUL byte", std::string("R5\0R5", 5)},
        BadScript{"prefix then junk", "B#"}),
    [](const testing::TestParamInfo<BadScript>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "scale 0"
        // becomes "scale_0". Two descriptions that end up alike would clash.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(DrawScript, AcceptsEmptyAndBlankScriptsWithoutMoving) {
    Screen screen;
    screen.drawScript("");
    screen.drawScript("  ;; ; ");
    EXPECT_EQ(screen.lastPoint, (Point{160, 100}));
    EXPECT_EQ(screen.workPixels, 0u);
}

TEST(DrawScript, ThePenWandersFarOffAndComesBackExactly) {
    Screen screen;
    // The largest steps at the largest scale, many times over: no overflow, no stray pixels.
    std::string away;
    // B moves the pen without drawing. S4 comes only after the way back, because both ways must
    // use the same scale to cancel exactly.
    for (int i = 0; i < 20; ++i) away += "BR32767 BD32767 ";
    screen.drawScript("S255 " + away);
    std::string back;
    for (int i = 0; i < 20; ++i) back += "BL32767 BU32767 ";
    screen.drawScript(back + "S4");
    EXPECT_EQ(screen.lastPoint, (Point{160, 100}));
    // A line to a far-off point is pulled to the screen's edge, walked in a few hundred steps.
    const auto before = screen.workPixels;
    // Signed coordinates are relative to the pen, so the second M undoes the first.
    screen.drawScript("S255 M+32767,+32767 M-32767,-32767 S4");
    EXPECT_EQ(screen.lastPoint, (Point{160, 100}));
    EXPECT_LT(screen.workPixels - before, 1000u);
    EXPECT_EQ(screen.pixel(319, 199), 3);
}

TEST(DrawScript, AFailedScriptKeepsWhatItDrewBeforeTheFault) {
    Screen screen;
    // The line runs from (10,10) to (15,10) before Q fails. Neither the pixels nor the colour are
    // rolled back.
    EXPECT_THROW(screen.drawScript("BM10,10 C2 R5 Q"), RunEnded);
    EXPECT_EQ(screen.pixel(15, 10), 2);
    EXPECT_EQ(screen.drawColour, 2);
}

}  // namespace
}  // namespace seaward
