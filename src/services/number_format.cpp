#include "services/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace seaward {

namespace {

constexpr int kDigits = 7;

// The value's 7 significant digits, rounded half up on its exact decimal expansion, with
// trailing zeros removed; exponent10 is the power of ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent10 = 0;
};

Decimal toDecimal(double magnitude) {
    // glibc prints the exact binary value, so the 8th digit decides the rounding exactly.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", kDigits + 8, magnitude);
    std::string mantissa;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    Decimal d{mantissa.substr(0, kDigits), std::atoi(p + 1)};
    if (mantissa[kDigits] >= '5') {
        int i = kDigits - 1;
        for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i)
            d.digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent10;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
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
    // Values the interpreter cannot hold print as its largest one; there is no NaN there.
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
