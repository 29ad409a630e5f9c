#include "frontend/RewardClock.hpp"
#include "ui/Language.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

RewardState rewardState(const std::string& storedDate, float storedHours, const std::string& today,
                        float now) {
    bool same = storedDate == today;
    // A clock set back on the same day also counts: the rule takes the distance either way.
    float passed = same ? std::fabs(storedHours - now) : 24 - storedHours + now;
    if (passed >= 1) return {true, 1};
    return {false, passed};
}

std::string countdownText(float passed) {
    const double left = std::clamp(1.0 - double(passed), 0.0, 1.0) * 3600.0;
    const int seconds = std::max(1, int(std::ceil(left - 1e-3)));
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return engine::trf("Next reward in %s", text);
}

}  // namespace game
