/*
 * Checks how Machine times tones, buffers keys, samples the joystick and takes CRT register
 * numbers, with a new Machine in each test so that no clock or latch carries over.
 */
#include <gtest/gtest.h>

#include "services/machine.h"

namespace seaward {
namespace {

TEST(Tone, WaitsForThePreviousToneAndSilencesWithoutWaiting) {
    Machine m;
    m.tone(500, 1);
    const auto afterFirst = m.nowMicros();
    m.tone(500, 1);  // waits the whole first tick
    // A timer tick at about 18.2 a second lasts some 54925 microseconds; 54000 leaves a little
    // room.
    EXPECT_GE(m.nowMicros(), afterFirst + 54000);
    const auto beforeSilent = m.nowMicros();
    m.tone(40, 0.001);  // rounds to no units: stops the tone, no wait
    EXPECT_LT(m.nowMicros() - beforeSilent, 10000u);
    EXPECT_FALSE(m.speaker().soundingAt(m.nowMicros()));
}

TEST(Tone, BelowThirtySevenHertzIsAnIllegalFunctionCall) {
    Machine m;
    EXPECT_NO_THROW(m.tone(37, 1));
    try {
        m.tone(36, 1);
        FAIL();
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Error);
        EXPECT_STREQ(e.what(), "Illegal function call");
    }
}

TEST(Keyboard, KeysTypedWhileHeldOffAreLostAndTheBufferHoldsFifteen) {
    Machine m;
    m.systemPort(1);
    m.keyboard().type("4");
    m.systemPort(76);
    EXPECT_EQ(m.readKey(), "");
    // Of the 20 keys 15 stay, and "a" is still read first, so the oldest keys are kept.
    for (int i = 0; i < 20; ++i) m.keyboard().type(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(m.keyboard().size(), 15u);
    EXPECT_EQ(m.readKey(), "a");
    m.flushKeys();
    EXPECT_EQ(m.readKey(), "");
}

TEST(Joystick, ButtonsLatchUntilAskedAndStickYGivesTheSampledY) {
    Machine m;
    m.joystick().setAxes(30, 170);
    EXPECT_EQ(m.stickX(), 30);
    m.joystick().setAxes(40, 10);
    // Still 170 and not 10: stickX sampled both axes, and stickY returns that sample.
    EXPECT_EQ(m.stickY(), 170);
    m.joystick().press(0);
    EXPECT_EQ(m.buttonPressed(4), 0);
    // Asking clears the latch, so the same press is not reported twice.
    EXPECT_EQ(m.buttonPressed(0), -1);
    EXPECT_EQ(m.buttonPressed(0), 0);
}

TEST(Crt, TheIndexIsTakenModuloThirtyTwo) {
    Machine m;
    // 166 is 5 * 32 + 6, so the write lands in register 6.
    m.crtWrite(166, 16);
    EXPECT_EQ(m.crtRegister(6), 16);
}

}  // namespace
}  // namespace seaward
