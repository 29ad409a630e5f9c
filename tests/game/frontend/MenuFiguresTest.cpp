/*
 * Checks the figures shown in the menus through plain function calls, with no scene or store:
 * completion percentages and bar fills, rounding, the hourly reward offer with its countdown, and
 * the vehicle code left after a share. Apart from the bar fills, the tests walk tables of inputs
 * and expected results and stream the input or a label into the failure message, which tells a
 * broken row from its neighbours. They share no state, so their order does not matter.
 */
#include <string>

#include <gtest/gtest.h>

#include "frontend/MenuFigures.hpp"
#include "frontend/RewardClock.hpp"
#include "state/UpgradeCode.hpp"

using namespace game;

namespace {

TEST(MenuFiguresTest, CompletionOfEachWorldRoundsHalvesToEven) {
    const char* forest[] = {"0%", "11%", "22%", "33%", "44%", "56%", "67%", "78%", "89%", "100%"};
    // The forest counts out of nine, the other worlds out of eight: 5 of 9 is 55.6 and shows as
    // 56%.
    for (int r = 0; r <= 9; ++r) EXPECT_EQ(completionText('F', r), forest[r]) << "forest " << r;
    // 12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88: a plain round-half-up would give 13, 63.
    const char* nine[] = {"0%", "12%", "25%", "38%", "50%", "62%", "75%", "88%", "100%"};
    for (char world : {'C', 'I', 'D'})
        for (int r = 0; r <= 8; ++r) EXPECT_EQ(completionText(world, r), nine[r]) << world << r;
}

TEST(MenuFiguresTest, CompletionBarsFillByTheirWorldsShare) {
    EXPECT_FLOAT_EQ(completionFill('C', 1), 0.125f);
    EXPECT_FLOAT_EQ(completionFill('D', 8), 1.0f);
    EXPECT_FLOAT_EQ(completionFill('F', 9), 1.0f);
    EXPECT_FLOAT_EQ(completionFill('F', 5), 5.0f / 9.0f);
}

TEST(MenuFiguresTest, WholeNumbersTakeExactHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        long shown;
    };
    for (Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{0.4f, 0}, Case{57.49f, 57}, Case{2.5f, 2},
                   Case{3.5f, 4}, Case{0.5f, 0}, Case{99.51f, 100}, Case{0, 0}})
        EXPECT_EQ(wholeNumber(c.value), c.shown) << c.value;
}

struct ClockCase {
    const char* what;
    // Empty when no date was ever stored, which counts as a different day.
    const char* storedDate;
    // Hours since midnight with the minutes as a fraction, so 23.5 is 23:30.
    float storedHours;
    const char* today;
    float now;
    bool available;
    // The part of the hour that has passed, held at 1 once the offer is open.
    float fill;
};

TEST(MenuFiguresTest, TheRewardOfferOpensByTheHourRule) {
    // Across a date change the wait is the rest of the stored day plus today's hours: 23:30 to
    // 00:20 gives 30 + 20 = 50 minutes. Dates are only compared for being different, so two days
    // on at 00:10 still counts 40 minutes and stays locked.
    const ClockCase cases[] = {
        {"first launch, 00:30", "12/23/2026", 0, "12/23/2026", 0.5f, false, 0.5f},
        {"first launch, 01:00", "12/23/2026", 0, "12/23/2026", 1.0f, true, 1},
        {"watched 23:30, next day 00:30", "12/22/2026", 23.5f, "12/23/2026", 0.5f, true, 1},
        {"watched 23:30, next day 00:20", "12/22/2026", 23.5f, "12/23/2026", 20 / 60.0f, false,
         50 / 60.0f},
        {"watched 23:30, two days on 00:10", "12/21/2026", 23.5f, "12/23/2026", 10 / 60.0f, false,
         40 / 60.0f},
        {"same day, half an hour on", "12/23/2026", 10, "12/23/2026", 10.5f, false, 0.5f},
        {"same day, an hour on", "12/23/2026", 10, "12/23/2026", 11, true, 1},
        {"same day, clock set back an hour", "12/23/2026", 10, "12/23/2026", 9, true, 1},
        {"never stored: the different-day rule", "", 0, "12/23/2026", 0.25f, true, 1},
    };
    for (const ClockCase& c : cases) {
        RewardState s = rewardState(c.storedDate, c.storedHours, c.today, c.now);
        EXPECT_EQ(s.available, c.available) << c.what;
        EXPECT_NEAR(s.fill, c.fill, 1e-5f) << c.what;
    }
}

// The locked offer's countdown: minutes and seconds left of the hour, never 00:00 while locked.
TEST(MenuFiguresTest, TheLockedOfferCountsDownTheRestOfTheHour) {
    // Seconds left round up and stay within 1 to 3600: 2465 s reads 41:05, 0.2 s reads 00:01, and
    // a negative part passed reads 60:00.
    const struct {
        float passed;
        const char* text;
    } cases[] = {{0, "Next reward in 60:00"},
                 {0.5f, "Next reward in 30:00"},
                 {1 - 2465 / 3600.0f, "Next reward in 41:05"},
                 {1 - 0.2f / 3600, "Next reward in 00:01"},
                 {1, "Next reward in 00:01"},
                 {-0.5f, "Next reward in 60:00"}};
    for (const auto& c : cases) EXPECT_EQ(game::countdownText(c.passed), c.text) << c.passed;
}

TEST(MenuFiguresTest, SharingUnlocksOnlyALockedTrucktor) {
    struct Case {
        int code, after;
    };
    // Owned codes keep what was paid for; anything outside the owned range becomes bought.
    for (Case c : {Case{20000, 10000}, Case{0, 10000}, Case{9999, 10000}, Case{10000, 10000},
                   Case{11230, 11230}, Case{19999, 19999}})
        EXPECT_EQ(codeAfterShare(c.code), c.after) << c.code;
}

}  // namespace
