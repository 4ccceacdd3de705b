#pragma once

#include <span>

#include "game/game.h"

namespace seaward {

// Copies the start-up tables into the game's arrays.
void loadLevelTables(Game& g);
// The 239 numbers loadLevelTables reads, in their order.
std::span<const int> startUpStream();

// A screen list read front to back. Reading past its end is a fault of the program and
// ends the run with a message naming the list's length.
class ListReader {
  public:
    explicit ListReader(std::span<const int> numbers) : numbers_(numbers) {}
    int next();
    bool atEnd() const { return position_ == numbers_.size(); }

  private:
    std::span<const int> numbers_;
    std::size_t position_ = 0;
};

std::span<const int> sectionRecord(int section);  // 1 to 13, else the run ends
std::span<const int> westMarkers();
std::span<const int> section9Discs();  // the 11 disc centres, then the 19 ring heights
std::span<const int> section10Discs();

}  // namespace seaward
