#include "services/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace seaward {

namespace {

constexpr int kDigits = 7;

// The value's 7 significant digits with trailing zeros removed; exponent10 is the power of
// ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent10 = 0;
};

// The value is scaled by a power of ten into [999999.9375, 9999999.375) (999999.95 as a
// single, and ten times that), rounded once to single precision, then rounded to a whole
// number of seven digits, both steps with halves rounded up, never to even. So the digits differ
// from exact decimal rounding where the single-precision step crosses a half: 6.0011153 scales to
// 6001115.5, printed 6.001116. The scaled value is worked on exactly, in 32nds, since every step
// falls on a multiple of 1/32.
Decimal toDecimal(double magnitude) {
    // The C library prints the exact binary value; a float has fewer than 121 digits.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.*e", 120, magnitude);
    std::string mantissa;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    int exponent10 = std::atoi(p + 1);

    // scaled32 = floor(scaled * 32): a fraction left below a 32nd never decides a rounding.
    const std::int64_t whole = std::stoll(mantissa.substr(0, kDigits));
    const std::int64_t fraction5 = std::stoll(mantissa.substr(kDigits, 5));
    const std::int64_t scaled32 = whole * 32 + fraction5 * 32 / 100000;

    std::int64_t rounded = 0;
    if (scaled32 >= std::int64_t{9999999} * 32 + 12) {
        rounded = 1000000;
        ++exponent10;
    } else {
        // A float's last place in this range, in 32nds: 2 below 2^20, up to 32 from 2^23.
        std::int64_t unit = 2;
        for (std::int64_t binade = std::int64_t{1} << 20; whole >= binade && unit < 32; binade *= 2)
            unit *= 2;
        std::int64_t single = scaled32 / unit;
        const std::int64_t rest = scaled32 % unit;
        if (2 * rest >= unit) ++single;  // an exact half goes up: 9070312.5 prints 9070313
        rounded = (single * unit + 16) / 32;
    }
    Decimal d{std::to_string(rounded), exponent10};
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string exponentForm(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent10 < 0 ? '-' : '+',
                  std::abs(d.exponent10));
    return s + exponent;
}

std::string fixedForm(const Decimal& d) {
    const int before = d.exponent10 + 1;  // digits in front of the point
    const int count = static_cast<int>(d.digits.size());
    if (before >= count)
        return d.digits + std::string(static_cast<std::size_t>(before - count), '0');
    if (before > 0)
        return d.digits.substr(0, static_cast<std::size_t>(before)) + "." +
               d.digits.substr(static_cast<std::size_t>(before));
    return "." + std::string(static_cast<std::size_t>(-before), '0') + d.digits;
}

}  // namespace

std::string formatNumber(float value) {
    // The machine's numbers have no infinities and no NaN: an infinity prints as the largest
    // number, a NaN as 0.
    if (std::isnan(value)) value = 0.0f;
    if (std::isinf(value)) value = std::copysign(1.701412e38f, value);
    if (value == 0.0f) return " 0 ";
    const std::string sign = value < 0 ? "-" : " ";
    const Decimal d = toDecimal(std::fabs(static_cast<double>(value)));
    const int before = d.exponent10 + 1;
    const int places = before > 0 ? 0 : -before + static_cast<int>(d.digits.size());
    // Fixed form only while it needs at most 7 digit places in front of or behind the point.
    const bool fixed = before <= kDigits && places <= kDigits;
    return sign + (fixed ? fixedForm(d) : exponentForm(d)) + " ";
}

}  // namespace seaward
