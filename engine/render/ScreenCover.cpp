/*
 * Keeps each column's first hidden row, which add() can only move up until the next reset().
 */
#include "render/ScreenCover.hpp"

#include <algorithm>

namespace engine {

void ScreenCover::reset(int width, int hiddenFrom) {
    from_.assign(std::size_t(std::max(width, 0)), hiddenFrom);
    base_ = hiddenFrom;
}

void ScreenCover::add(int x0, int x1, int top, int bottom) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, int(from_.size()));
    if (top >= bottom) return;
    // From row 100, adding 60 to 100 gives 60; adding 40 to 90 leaves a gap and changes nothing.
    for (int x = x0; x < x1; ++x)
        if (bottom >= from_[std::size_t(x)])
            from_[std::size_t(x)] = std::min(from_[std::size_t(x)], top);
}

int ScreenCover::hiddenFrom(int x0, int x1) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, int(from_.size()));
    if (x0 >= x1) return base_;
    // The largest, since one open column still shows the row.
    return *std::max_element(from_.begin() + x0, from_.begin() + x1);
}

}  // namespace engine
