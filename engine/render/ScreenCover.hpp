#pragma once
// Which rows of each screen column are hidden under opaque pixels of what is drawn later (the
// ground, nearer landscape layers): the sky and farther layers need not be drawn there. Filled
// from the nearest thing back.
#include <vector>

namespace engine {

class ScreenCover {
  public:
    // A screen `width` columns wide, hidden from row `hiddenFrom` down in every column (the
    // screen's height: nothing hidden).
    void reset(int width, int hiddenFrom);
    // Columns [x0, x1) are painted opaque from row `top` down to `bottom` (exclusive): rows that
    // join what is already hidden below them are hidden too; a gap between keeps them apart.
    void add(int x0, int x1, int top, int bottom);
    // The first row from which every column in [x0, x1) is hidden (whole screen by default).
    int hiddenFrom(int x0, int x1) const;
    int hiddenFrom() const { return hiddenFrom(0, int(from_.size())); }

  private:
    std::vector<int> from_;  // per column, the first hidden row
    int base_ = 0;           // what reset hid
};

}  // namespace engine
