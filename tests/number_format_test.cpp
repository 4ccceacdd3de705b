#include "services/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace seaward {
namespace {

TEST(NumberFormat, PrintsEveryValueOfTheVectorsExactly) {
    std::ifstream in(std::string(SEAWARD_SHARED_DIR) + "/vectors/text/print-numbers.txt");
    ASSERT_TRUE(in) << "print-numbers.txt not found";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string decimal, bits;
        fields >> decimal >> bits;
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        ASSERT_LT(open, close) << line;
        const float value =
            std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16)));
        EXPECT_EQ(formatNumber(value), line.substr(open + 1, close - open - 1)) << decimal;
        ++cases;
    }
    EXPECT_GT(cases, 20);
}

// Roundings and edges the vectors leave open: halves round away from zero on the exact
// value, a carry into an eighth digit moves to exponent form, and the fixed form needs at
// most seven digit places.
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
