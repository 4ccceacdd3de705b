/*
 * Keeps a copy of the screen last taken and tells whether the machine's screen differs from it.
 * The copy is replaced only when something differs, so each take compares with the last change
 * reported.
 */
#include "frontend/common/shown_screen.h"

#include <algorithm>

namespace seaward {

bool ShownScreen::take(const Machine& machine, std::vector<bool>* rowsChanged) {
    const Page& page = machine.screen().page();
    const int background = machine.background();
    const int sync = machine.crtRegister(kCrtSyncRegister);
    const int rows = machine.crtRegister(kCrtRowsRegister);
    const bool all = background != background_ || sync != sync_ || rows != rows_;
    bool any = all;
    // Without rowsChanged the loop below stops at the first differing row; with it the loop goes
    // on, so that each such row is marked.
    if (rowsChanged) rowsChanged->assign(kScreenHeight, all);
    // Only the bytes of the 200 rows are compared: the page's gaps show nowhere.
    for (int y = 0; y < kScreenHeight && !all && (rowsChanged || !any); ++y) {
        const auto at = static_cast<std::ptrdiff_t>(pageRowOffset(y));
        if (!std::equal(page.begin() + at, page.begin() + at + kScreenWidth / 4,
                        page_.begin() + at)) {
            any = true;
            if (rowsChanged) (*rowsChanged)[static_cast<std::size_t>(y)] = true;
        }
    }
    if (!any) return false;
    page_ = page;
    background_ = background;
    sync_ = sync;
    rows_ = rows;
    return true;
}

}  // namespace seaward
