#include "startup/level_tables.h"

namespace seaward {

void loadLevelTables(Game& g) { (void)g; }
int ListReader::next() { return numbers_[position_++]; }
std::span<const int> sectionRecord(int section) { (void)section; return {}; }
std::span<const int> westMarkers() { return {}; }
std::span<const int> section9Discs() { return {}; }
std::span<const int> section10Discs() { return {}; }

}  // namespace seaward
