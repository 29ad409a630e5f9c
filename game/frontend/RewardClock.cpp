#include "frontend/RewardClock.hpp"

#include <cmath>

namespace game {

RewardState rewardState(const std::string& storedDate, float storedHours, const std::string& today,
                        float now) {
    bool same = storedDate == today;
    // A clock set back on the same day also counts: the rule takes the distance either way.
    float passed = same ? std::fabs(storedHours - now) : 24 - storedHours + now;
    if (passed >= 1) return {true, 1};
    return {false, passed};
}

}  // namespace game
