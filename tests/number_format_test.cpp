#include "services/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace seaward {
namespace {

// Roundings and edges beyond the interpreter's own values: an exact half rounds away from
// zero, a carry adds a digit, and the fixed form takes at most seven digit places.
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
        {1.0f / 7.0f, " .1428571 "},
        {3.4028235e38f, " 3.402823E+38 "},
        {1e-45f, " 1.401298E-45 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
}

}  // namespace
}  // namespace seaward
