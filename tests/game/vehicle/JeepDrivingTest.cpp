// How the Jeep template drives on the fixture track: these guard its tuning.
#include <gtest/gtest.h>

#include <cmath>

#include "game/vehicle/TrackFixture.hpp"
#include "level/lose.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/reverseTouch.hpp"

using game::MotoPhysics;

namespace {

class JeepDrivingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(track.load());
        moto = track.vehicle()->get<MotoPhysics>();
        track.step();
    }
    // GasOn is still true when this returns, so a test that wants the Jeep to coast must clear it,
    // as the flip test does before its last 100 steps.
    void holdGas(int steps) {
        for (int i = 0; i < steps; ++i) {
            game::GasOnTouch::GasOn = true;
            track.step();
        }
    }
    vehicletest::Track track;
    MotoPhysics* moto = nullptr;
};

TEST_F(JeepDrivingTest, ClimbsTheSteeperHillFromStandstill) {
    track.placeVehicle({318, 1.4f});  // at the foot of the hill from x 330 to 438, 12 units high
    float highest = 0;
    // Stops once past the hill's end, or after 400 steps so that a stalled Jeep fails the checks
    // below instead of looping forever.
    for (int i = 0; i < 400 && moto->rb->position().x < 450; ++i) {
        holdGas(1);
        highest = std::max(highest, moto->rb->position().y);
    }
    EXPECT_GT(moto->rb->position().x, 450);
    EXPECT_GT(highest, 12);
    // The remainder folds full turns away: 350 degrees counts as -10, so only the final lean
    // matters.
    EXPECT_LT(std::abs(std::remainder(moto->rb->rotation(), 360.0f)), 30);
}

TEST_F(JeepDrivingTest, TopsOutAtItsTopSpeed) {
    track.placeVehicle({900, 1.4f});
    holdGas(1000);
    const float top = static_cast<float>(moto->MotorcycleTopSpeed);
    // With a top speed of 48 the accepted band runs from 48 to 49.44.
    EXPECT_GT(moto->rb->velocity().x, top);
    EXPECT_LT(moto->rb->velocity().x, top * 1.03f);
}

TEST_F(JeepDrivingTest, GasHeldOffTheKickerMakesOneBackFlipAndLandsOnItsWheels) {
    for (float speed : {25.0f, 35.0f, 48.0f}) {
        SCOPED_TRACE(speed);
        // Lose is static, so a loss at one speed would otherwise carry into the next.
        game::lose::Lose = false;
        track.placeVehicle({555, 1.4f});
        track.step(5);
        track.setVelocity({speed, 0});
        // Taken after settling. Rotation accumulates past 360, so no flip reads about 0 and two
        // about 720.
        const float start = moto->rb->rotation();
        holdGas(300);
        game::GasOnTouch::GasOn = false;
        track.step(100);
        EXPECT_NEAR(moto->rb->rotation() - start, 360, 20);
        EXPECT_FALSE(game::lose::Lose);
    }
}

}  // namespace
