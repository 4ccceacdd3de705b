#include <vector>

#include "services/run_end.h"
#include "services/screen.h"

namespace seaward {

// Span fill: a row is filled sideways over everything but the border; the rows above and
// below are entered only at pixels that are neither border nor fill.
void Screen::paintFrom(int x0, int y0, int fill, int border) {
    std::vector<Point> seeds{{x0, y0}};
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        if (pixel(seed.x, seed.y) == border) continue;
        int left = seed.x;
        while (left > 0 && pixel(left - 1, seed.y) != border) --left;
        int right = seed.x;
        while (right < kScreenWidth - 1 && pixel(right + 1, seed.y) != border) ++right;
        for (int x = left; x <= right; ++x) plot(x, seed.y, fill);
        for (int dy : {-1, 1}) {
            const int y = seed.y + dy;
            if (y < 0 || y >= kScreenHeight) continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const int p = pixel(x, y);
                const bool open = p != border && p != fill;
                if (open && !inRun) seeds.push_back({x, y});
                inRun = open;
            }
        }
    }
}

void Screen::paint(int x, int y, int fill, std::optional<int> border) {
    if (fill < 0 || fill > 255 || (border && (*border < 0 || *border > 255)))
        throw RunEnded::error(kIllegalFunctionCall);
    // Unlike the other calls, paint leaves the drawing colour as it was.
    const int f = fill & 3;
    const int b = border ? (*border & 3) : f;
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) paintFrom(x, y, f, b);
    lastPoint = {x, y};
}

}  // namespace seaward
