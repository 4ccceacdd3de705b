#include "services/screen.h"

namespace seaward {

void Screen::drawScript(std::string_view script) { (void)script; }

}  // namespace seaward
