#pragma once

#include <vector>

#include "services/machine.h"

namespace seaward {

// What a display last showed of a machine's screen: the page and the three things that
// change how it looks, so that a frontend shows again only what changed.
class ShownScreen {
  public:
    // Takes the machine's screen as the one shown when it differs from the last one taken,
    // and says whether it did. rowsChanged, when given, marks the pixel rows that differ
    // (every row when the background or the CRT's sync or rows changed).
    bool take(const Machine& machine, std::vector<bool>* rowsChanged = nullptr);
    // The next take counts as a change whatever the machine shows (a new machine, a
    // display that comes back).
    void forget() { background_ = -1; }

    const Page& page() const { return page_; }
    int background() const { return background_; }
    int sync() const { return sync_; }
    int rows() const { return rows_; }

  private:
    Page page_{};
    int background_ = -1, sync_ = -1, rows_ = -1;
};

}  // namespace seaward
