#include "services/number_format.h"

namespace seaward {

std::string formatNumber(float value) { return " " + std::to_string(static_cast<long>(value)) + " "; }

}  // namespace seaward
