#pragma once

#include <string>

namespace seaward {

// The number format shared by the screen and the file writer: a sign place
// (blank or "-"), up to 7 significant digits, exponent form from 10,000,000, one blank.
std::string formatNumber(float value);

}  // namespace seaward
