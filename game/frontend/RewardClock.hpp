#pragma once
// The hourly rewarded-advert offer's clock rule. The last view is kept as the pair of the day's
// short date text and the hours of day (0..24); the offer opens again once an hour has passed by
// this rule, which only asks whether the date text differs and compares times of day.

#include <string>

namespace game {

struct RewardState {
    bool available = false;
    // The part of the hour that has passed (1 when available).
    float fill = 0;
};

// `storedDate` / `storedHours`: the last view ("" / 0 when never); `today` / `now`: the clock.
RewardState rewardState(const std::string& storedDate, float storedHours, const std::string& today,
                        float now);

// "Next reward in 41:05" for the part of the hour that has passed (0..1): minutes and seconds
// left, rounded up so that it never reads 00:00 while the offer is still locked.
std::string countdownText(float passed);

}  // namespace game
