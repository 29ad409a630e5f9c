/*
 * Pins down the arithmetic of the upgrade code, a plain int whose decimal digits hold a vehicle's
 * lock state and four levels. The functions under test take and return numbers, so no store or
 * game is involved. One table checks when a code counts as unlocked, the next reads single digits,
 * and the third raises them. The last test chains the calls from BoughtCode up to the top code,
 * which shows that the three functions agree with one another.
 */
#include "state/UpgradeCode.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace game;

TEST(UpgradeCode, UnlockedRangeIsTenThousandToNineteenNineNineNine) {
    struct Case {
        int code;
        bool unlocked;
    };
    // Both ends belong to the range: 10000 and 19999 pass while their neighbours 9999 and 20000 do
    // not. 109999 also starts with a 1, so looking at the first digit alone would not be enough.
    const std::vector<Case> cases = {{10000, true},    {19999, true},   {15555, true},
                                     {9999, false},    {20000, false},  {0, false},
                                     {-1, false},      {-10000, false}, {INT_MIN, false},
                                     {INT_MAX, false}, {109999, false}};
    for (const auto& c : cases) EXPECT_EQ(isUnlocked(c.code), c.unlocked) << c.code;
}

TEST(UpgradeCode, LevelsAreReadFromTheDecimalText) {
    struct Case {
        int code;
        int position;
        int level;
    };
    // Positions count from 0 at the left of the text: in 12345 position 0 is the 1 and Boost is
    // the 2. A minus sign takes up a place too, so -5 has its 5 at Boost. 20000 is locked, yet its
    // levels are still read.
    const std::vector<Case> cases = {{12345, UpgradePosition::Boost, 2},
                                     {12345, UpgradePosition::Suspension, 3},
                                     {12345, UpgradePosition::Motor, 4},
                                     {12345, UpgradePosition::Jump, 5},
                                     {20000, UpgradePosition::Boost, 0},
                                     {19999, UpgradePosition::Jump, 9},
                                     {10090, UpgradePosition::Motor, 9},
                                     {10090, UpgradePosition::Jump, 0},
                                     // An absent code reads 0 and other short codes can be stored
                                     // by hand: missing positions read 0.
                                     {0, UpgradePosition::Boost, 0},
                                     {7, UpgradePosition::Boost, 0},
                                     {123, UpgradePosition::Boost, 2},
                                     {123, UpgradePosition::Suspension, 3},
                                     {123, UpgradePosition::Motor, 0},
                                     {123, UpgradePosition::Jump, 0},
                                     {-5, UpgradePosition::Boost, 5},
                                     {-5, UpgradePosition::Suspension, 0},
                                     {12345, 0, 1},
                                     {12345, 5, 0},
                                     {12345, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(levelAt(c.code, c.position), c.level) << c.code << " at " << c.position;
    }
}

TEST(UpgradeCode, RaiseAddsOneToOneLevelAndStopsAtNine) {
    struct Case {
        int code;
        int position;
        int raised;
    };
    // A raise never carries into the digit on its left: Motor in 10090 stays at 9 instead of
    // giving 10100. -1234 is five characters long with its sign, so the length of the text alone
    // does not make a code raisable.
    const std::vector<Case> cases = {
        {BoughtCode, UpgradePosition::Boost, 11000},
        {BoughtCode, UpgradePosition::Suspension, 10100},
        {BoughtCode, UpgradePosition::Motor, 10010},
        {BoughtCode, UpgradePosition::Jump, 10001},
        {19998, UpgradePosition::Jump, 19999},
        {18999, UpgradePosition::Boost, 19999},
        {10090, UpgradePosition::Motor, 10090},  // already at the top: unchanged
        {19999, UpgradePosition::Boost, 19999},
        {12345, 0, 12345},  // the lock digit is not a level
        {12345, 5, 12345},
        // Codes the garage never raises stay as they are rather than turn into nonsense.
        {0, UpgradePosition::Boost, 0},
        {7, UpgradePosition::Jump, 7},
        {-1234, UpgradePosition::Boost, -1234}};
    for (const auto& c : cases) {
        EXPECT_EQ(raiseLevel(c.code, c.position), c.raised) << c.code << " at " << c.position;
    }
}

TEST(UpgradeCode, NineRaisesOfEachLevelFromBoughtGiveTheTopCode) {
    int code = BoughtCode;
    for (int position : {UpgradePosition::Boost, UpgradePosition::Suspension,
                         UpgradePosition::Motor, UpgradePosition::Jump}) {
        // Twelve steps are three more than a level can take, so the last three must change
        // nothing. The code passes through 19000, 19900 and 19990 before it ends at 19999.
        for (int step = 0; step < 12; ++step) code = raiseLevel(code, position);
        EXPECT_EQ(levelAt(code, position), MaxUpgradeLevel);
        EXPECT_TRUE(isUnlocked(code));
    }
    EXPECT_EQ(code, 19999);
}

}  // namespace
