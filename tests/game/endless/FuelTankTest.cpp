// The endless drive's fuel rules.
#include "endless/FuelTank.hpp"

#include <gtest/gtest.h>

using game::endless::FuelTank;

TEST(FuelTankTest, DrainsWithTimeFasterWithThrottleAndCansFillUpToTheCapacity) {
    FuelTank tank;
    tank.capacity = 100;
    tank.idleDrain = 0.5f;
    tank.throttleDrain = 1.5f;
    tank.canRefill = 30;
    tank.fill();
    // Idling takes 10 * 0.5 = 5 from the 100. The throttled ten seconds then take 10 * (0.5 + 1.5)
    // = 20, so the throttle's drain is added to the idle one.
    tank.drain(10, false);
    EXPECT_FLOAT_EQ(tank.level(), 95);
    tank.drain(10, true);
    EXPECT_FLOAT_EQ(tank.level(), 75);
    tank.drain(-5, true);
    EXPECT_FLOAT_EQ(tank.level(), 75) << "no time, no change";
    tank.refill();
    EXPECT_FLOAT_EQ(tank.level(), 100) << "a can fills no further than the tank holds";
    tank.drain(1000, true);
    EXPECT_TRUE(tank.empty());
    EXPECT_FLOAT_EQ(tank.level(), 0) << "never below empty";
    // The same call at level 75 did add fuel; here level 0 has been reached first.
    tank.refill();
    EXPECT_TRUE(tank.empty()) << "the run is over once the tank ran dry";
}
