#include "app/DrawBudget.hpp"

#include <algorithm>

namespace engine {

void DrawBudget::noteTurn(double now, double length, bool drawn, double cpuSeconds) {
    turns_.push_back({now, std::max(0.0, length), drawn});
    while (turns_.front().end < now - Window) turns_.pop_front();
    if (!drawn) return;
    costs_[nextCost_] = std::max(0.0, cpuSeconds);
    nextCost_ = (nextCost_ + 1) % CostSamples;
    costCount_ = std::min(costCount_ + 1, CostSamples);
}

double DrawBudget::frameCost() const {
    if (costCount_ == 0) return 0;
    std::array<double, CostSamples> sorted = costs_;
    auto mid = sorted.begin() + costCount_ / 2;
    std::nth_element(sorted.begin(), mid, sorted.begin() + costCount_);
    return *mid;
}

double DrawBudget::drawnPart() const {
    double drawn = 0, all = 0;
    for (const Turn& t : turns_) {
        all += t.length;
        if (t.drawn) drawn += t.length;
    }
    return all > 0 ? drawn / all : 0;
}

double DrawBudget::rate(double maxRate) const {
    // Drawing takes cost x drawn part x rate of a core; a screen that changes only now and then
    // may go faster while it does.
    const double spent = frameCost() * drawnPart();
    if (spent <= 0) return maxRate;
    return std::min(maxRate, std::max(MinRate, Share / spent));
}

}  // namespace engine
