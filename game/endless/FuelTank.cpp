/*
 * Moves the level between zero and capacity.
 */
#include "endless/FuelTank.hpp"

#include <algorithm>

namespace game::endless {

void FuelTank::drain(float seconds, bool throttle) {
    if (seconds <= 0 || empty()) return;
    // With the default rates, two seconds on the gas use (0.5 + 1) * 2 = 3 units.
    const float rate = idleDrain + (throttle ? throttleDrain : 0);
    level_ = std::max(0.0f, level_ - rate * seconds);
}

void FuelTank::refill() {
    if (empty()) return;
    level_ = std::min(capacity, level_ + canRefill);
}

}  // namespace game::endless
