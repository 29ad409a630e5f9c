// The garage's numbers: stat-bar fills, upgrade prices and labels, price labels.
#include <gtest/gtest.h>

#include "garage/GarageRules.hpp"

namespace {

using namespace game::garage;

// The index is the vehicle's place in the vehicle list, and motor and suspension are stored levels
// from 0 to 9. The last three values are the expected bar fills.
struct FillCase {
    int index, motor, suspension;
    float topSpeed, stability, suspensionFill;
};

// Top speed is level times a step plus a base, over 822.5; the suspension fill is 4 over a base
// that shrinks with the level. For vehicle 0 at motor 5 that is (52.5 + 70) / 822.5. Its
// suspension loses 0.24 a level, so level 3 gives 12 - 0.72, while the other vehicles drop the
// fraction of the loss.
TEST(StatBars, FillsFollowTheTableWithTheJeepsFractionAndTheOthersWholeNumbers) {
    const FillCase cases[] = {
        {0, 0, 0, 70 / 822.5f, 0.6f, 4 / 12.0f},
        {0, 5, 3, (5 * 1050 / 100.0f + 70) / 822.5f, 0.6f, 4 / 11.28f},  // 12 - 0.72, no truncation
        {1, 0, 3, 60 / 822.5f, 0.8f, 4 / 13.0f},                         // 78 / 100 truncates to 0
        {1, 0, 4, 60 / 822.5f, 0.8f, 4 / 12.0f},                         // 104 / 100 is 1
        {2, 9, 9, (9 * 12.0f + 80) / 822.5f, 0.4f, 4 / 10.0f},           // 216 / 100 is 2
        {6, 3, 7, (3 * 33.0f + 220) / 822.5f, 0.05f, 4 / 7.0f},          // 112 / 100 is 1
        {9, 0, 0, 450 / 822.5f, 0.9f, 4 / 20.0f},
        {9, 9, 9, (607.5f + 450) / 822.5f, 0.9f, 4 / 17.0f},  // about 1.29, past full
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.index) + " motor " + std::to_string(c.motor) +
                     " suspension " + std::to_string(c.suspension));
        const StatFills f = statFills(c.index, c.motor, c.suspension);
        EXPECT_FLOAT_EQ(f.topSpeed, c.topSpeed);
        EXPECT_FLOAT_EQ(f.stability, c.stability);
        EXPECT_FLOAT_EQ(f.suspension, c.suspensionFill);
    }
    // 1057.5 / 822.5 is about 1.286. The function returns it unclamped, and limiting it to a full
    // bar is left to what draws it.
    EXPECT_NEAR(statFills(9, 9, 0).topSpeed, 1.29f, 0.01f);
}

// The train starts at 450 and gains 67.5 a level: level 5 gives 787.5, still under 822.5, and
// level 6 gives 855, which is over.
TEST(StatBars, OnlyTheTrainsTopSpeedPassesAFullBarAndFromMotorLevelSixOn) {
    for (int index = 0; index < VehicleCount; ++index)
        for (int level = 0; level <= 9; ++level) {
            const StatFills f = statFills(index, level, level);
            const bool over = f.topSpeed > 1 || f.suspension > 1 || f.stability > 1;
            // Comparing both flags for equality also fails when the train does not pass a full bar
            // from level 6 on, not just when something else does.
            EXPECT_EQ(over, index == 9 && level >= 6) << "vehicle " << index << " level " << level;
        }
}

TEST(UpgradePrices, EveryShownLevelCostsItsSquareTimesTheKindsFactor) {
    // Shown level 1..10 by row; boost, suspension, motor, jump by column.
    const int table[10][4] = {
        {575, 250, 310, 300},         {2300, 1000, 1240, 1200},     {5175, 2250, 2790, 2700},
        {9200, 4000, 4960, 4800},     {14375, 6250, 7750, 7500},    {20700, 9000, 11160, 10800},
        {28175, 12250, 15190, 14700}, {36800, 16000, 19840, 19200}, {46575, 20250, 25110, 24300},
        {57500, 25000, 31000, 30000},
    };
    int total[4] = {};
    for (int stored = 0; stored <= 9; ++stored)
        for (int k = 0; k < 4; ++k) {
            // The price is for the next level, so the square is of stored plus one: boost at
            // stored 2 costs 575 * 3 * 3 = 5175.
            EXPECT_EQ(upgradePrice(UpgradeKinds[k], stored), table[stored][k])
                << UpgradeKinds[k].action << " at stored level " << stored;
            // The price at stored level 9 is shown but cannot be bought, so it stays out of the
            // total. The squares of 1 to 9 add up to 285, and 285 * 575 is 163875.
            if (stored < 9) total[k] += upgradePrice(UpgradeKinds[k], stored);
        }
    // Nine levels bought: 285 times the factor.
    EXPECT_EQ(total[0], 163875);
    EXPECT_EQ(total[1], 71250);
    EXPECT_EQ(total[2], 88350);
    EXPECT_EQ(total[3], 85500);
}

// A position counts digits from the left of the five-digit code, with the leading digit at 0. In
// 12345 boost is 2, suspension 3, motor 4 and jump 5.
TEST(UpgradePrices, KindsSitAtTheirCodePositionsAndLevelsShowOneHigher) {
    EXPECT_EQ(Boost.position, 1);
    EXPECT_EQ(Suspension.position, 2);
    EXPECT_EQ(Motor.position, 3);
    EXPECT_EQ(Jump.position, 4);
    // The jump upgrade's button object is called GripUpg, and lookups by name depend on that
    // spelling.
    EXPECT_STREQ(Jump.button, "GripUpg");
    EXPECT_EQ(levelLabel(0), "1/10");
    EXPECT_EQ(levelLabel(9), "10/10");
}

// Spaces around the number are accepted, but a sign, a separator or a space inside it is refused.
// 2147483647 is the largest int, so one more must give no price instead of wrapping round.
TEST(PriceLabels, OnlyAPlainNonNegativeWholeNumberIsAPrice) {
    const struct {
        const char* text;
        std::optional<int> price;
    } cases[] = {
        {"3000", 3000},
        {"0", 0},
        {" 28000 ", 28000},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"12.5", std::nullopt},
        {"1,500", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"30 00", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parsePrice(c.text), c.price) << "'" << c.text << "'";
}

}  // namespace
