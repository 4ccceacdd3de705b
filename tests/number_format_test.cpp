#include "services/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace seaward {
namespace {

// Roundings and edges beyond the values of the vectors: an exact half rounds away from
// zero, a carry adds a digit, the fixed form takes at most seven digit places, and the
// single-precision step decides a digit (1/7 scales to 1428571.49, a float 1428571.5).
TEST(NumberFormat, RoundsToSevenDigitsAndPicksTheForm) {
    const struct {
        float value;
        const char* printed;
    } cases[] = {
        {12345665.0f, " 1.234567E+07 "},  // exactly half: away from zero
        {-12345665.0f, "-1.234567E+07 "},
        {0.00001f, " .00001 "},  // 9.9999997E-06: the carry adds a digit
        {1e11f, " 1E+11 "},      // 99999997952
        {0.5f, " .5 "},
        {-0.0f, " 0 "},
        {0.0000001f, " .0000001 "},
        {0.00000012f, " 1.2E-07 "},
        {1.0f / 70.0f, " 1.428571E-02 "},
        {1.0f / 7.0f, " .1428572 "},
        {3.4028235e38f, " 3.402824E+38 "},
        {1e-45f, " 1.401299E-45 "},
        // The vectors put the step to the next power of ten between 9999999.31
        // and 9999999.39 once scaled; it lies at 9999999.375, 999999.95 as a single.
        {999999.9375f, " 1000000 "},
        {999999936.0f, " 9.999999E+08 "},  // 9999999.36
        {9.9999994e-11f, " 1E-10 "},       // 9999999.44
        // The machine has neither: an infinity is its largest number, a NaN is 0.
        {std::numeric_limits<float>::infinity(), " 1.701412E+38 "},
        {-std::numeric_limits<float>::infinity(), "-1.701412E+38 "},
        {std::numeric_limits<float>::quiet_NaN(), " 0 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
}

}  // namespace
}  // namespace seaward
