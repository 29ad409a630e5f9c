/*
 * Steps a Train along the fixture track and checks how its controller handles gas, reverse, boost
 * and a lost run. The fixture swaps the Jeep for a Train and lets it settle. A test then sets the
 * static pedal, boost or lose flags, steps the physics, and compares the controller's own motor
 * settings with the joints and bodies they drive. Tests that need several runs call fresh()
 * between them, which invalidates every pointer taken from the earlier run.
 */
#include <gtest/gtest.h>

#include "game/vehicle/StepProbe.hpp"
#include "game/vehicle/TrackFixture.hpp"
#include "level/lose.hpp"
#include "physics/WheelJoint.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/TrainMotor.hpp"
#include "vehicle/reverseTouch.hpp"

using game::TrainMotor;
using vehicletest::StepProbe;

namespace {

class TrainMotorTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    void fresh() {
        train = nullptr;
        // The old track must be gone before the new one is built: its destructor clears the
        // current store and resets the time and the race signals, which would undo the new track's
        // set-up.
        run.reset();
        run = std::make_unique<vehicletest::Track>();
        ASSERT_TRUE(track().load());
        engine::SceneObject* copy = track().replaceVehicle("vehicles/Train", {1200, 1.8f, 0});
        ASSERT_NE(copy, nullptr);
        train = copy->get<TrainMotor>();
        probe = copy->add<StepProbe>();
        track().step(30);  // started and settled on its wheels
    }
    vehicletest::Track& track() { return *run; }
    // The flags are static and stay as set until the next call, so a pedal counts as held over any
    // number of steps.
    void pedals(bool gas, bool reverse) {
        game::GasOnTouch::GasOn = gas;
        game::reverseTouch::Reverse = reverse;
    }
    // Pointers to the controller's own fields, so a test can write a speed as well as read it.
    std::vector<engine::JointMotor*> copies() {
        return {&train->jointMotorBackWheel, &train->jointMotorFrontWheel,
                &train->jointMotorFirstWheel, &train->jointMotorSeccondWheel};
    }
    // In the same order as copies(): back, front, first, second.
    std::vector<engine::RigidBody*> drivenWheels() {
        return {train->BackWheel_rb.get(), train->FrontWheel_rb.get(), train->FirstWheel_rb.get(),
                train->SeccondWheel_rb.get()};
    }
    // The four driven joints and the two body wheels, which have no motor copy.
    std::vector<engine::WheelJoint*> allJoints() {
        return {train->frontwheel.get(),       train->Backwheel.get(),
                train->FirstWheel.get(),       train->SeccondWheel.get(),
                train->SeccondBodyWheel.get(), train->FirstBodyWheel.get()};
    }

    // Owns the scene that `train` and `probe` point into; both are valid only until the next
    // fresh().
    std::unique_ptr<vehicletest::Track> run;
    TrainMotor* train = nullptr;
    StepProbe* probe = nullptr;
};

// The copies start at 0 and lose 50 a step: -50 after the first, -10000 after step 200. The last
// ten steps show that the ramp stops there.
TEST_F(TrainMotorTest, GasRampsEveryCopyByFiftyForTwoHundredSteps) {
    pedals(true, false);
    for (int k = 1; k <= 210; ++k) {
        track().step();
        for (engine::JointMotor* copy : copies())
            ASSERT_EQ(copy->motorSpeed, std::max(-50.0f * k, -10000.0f)) << k;
    }
    // The copies are plain values, so the joints are checked separately to show that the settings
    // reach them.
    for (const auto& j :
         {train->Backwheel, train->frontwheel, train->FirstWheel, train->SeccondWheel}) {
        EXPECT_TRUE(j->useMotor());
        EXPECT_EQ(j->motor().motorSpeed, -10000);
        EXPECT_FLOAT_EQ(j->motor().maxMotorTorque, train->MotorTorque);
    }
    EXPECT_FALSE(train->SeccondBodyWheel->useMotor());  // never driven
    EXPECT_GT(train->rb->velocity().x, 10);
}

// The first reverse step stops the wheels and zeroes the copies; only the next one, with no copy
// below zero, drives backwards, at the full 10000 without a ramp.
TEST_F(TrainMotorTest, ReverseBrakesAllFourWheelsWhileAnyCopyStillTurnsForward) {
    for (std::size_t negative = 0; negative < 4; ++negative) {
        SCOPED_TRACE(negative);
        fresh();
        copies()[negative]->motorSpeed = -50;  // only this one still turns forward
        // A spin no wheel would lose by itself in one step, so a reading of 0 comes from the
        // brake.
        for (engine::RigidBody* w : drivenWheels()) w->setAngularVelocity(-300);
        std::vector<float> spins;
        // Samples the spins from the probe's callback, because the physics may turn the wheels
        // again before step() returns. The probe goes with its track in the next fresh(), so it
        // never outlives `spins`.
        probe->onStep = [&] {
            spins.clear();
            for (engine::RigidBody* w : drivenWheels()) spins.push_back(w->angularVelocity());
        };
        pedals(false, true);
        track().step();
        for (float s : spins) EXPECT_EQ(s, 0);
        for (engine::JointMotor* copy : copies()) EXPECT_EQ(copy->motorSpeed, 0);
        track().step();
        for (engine::JointMotor* copy : copies()) EXPECT_EQ(copy->motorSpeed, 10000);
    }
}

TEST_F(TrainMotorTest, BoostPushesWithTheFrontWheelAloneOnTheGround) {
    // Hanging in the air with only the front wheel on a ledge the probes do not see.
    auto hang = [&](float boost) {
        fresh();
        track().placeVehicle({1200, 20});
        engine::Vec3 w = train->FrontWheel_rb->object().position();
        // The block is 0.2 high and centred 1.12 below the wheel's centre, so its top lies 1.02
        // below, just where the wheel ends.
        track().addBlock("Ground", 1, {w.x, w.y - 1.02f - 0.1f}, {0.6f, 0.2f});
        pedals(false, false);
        track().step(3);
        EXPECT_TRUE(game::FrontWheel::FWIsCollided);
        EXPECT_FALSE(game::BackWheel::BWIsCollided);
        game::BoostPedal::BoostValue = boost;
        pedals(true, false);
        track().step();
        return train->rb->velocity();
    };
    engine::Vec2 without = hang(0);
    // Taken by the chassis alone, the push would add 400 * 0.02 / 36 = 0.22 to its speed; the
    // bound is far lower because the joints pass part of it on to the wheels.
    engine::Vec2 with = hang(660);
    // (400, 0) on a body of 36 for one step of 0.02 s, shared with what it carries.
    EXPECT_GT(with.x - without.x, 0.03f);
    EXPECT_NEAR(with.y, without.y, 0.01f);  // no downward part
}

TEST_F(TrainMotorTest, ALostRunTakesSixWheelsOffInOneStep) {
    pedals(true, false);
    track().step(20);
    std::vector<engine::SceneObject*> wheels;
    // The wheels are collected first: once the joints let go, connectedBody() no longer leads to
    // them.
    for (engine::WheelJoint* j : allJoints()) {
        ASSERT_NE(j->connectedBody(), nullptr);
        wheels.push_back(&j->connectedBody()->object());
    }
    ASSERT_TRUE(train->AS.isPlaying());
    const float copy = train->jointMotorBackWheel.motorSpeed;
    game::lose::Lose = true;
    track().step();
    for (engine::WheelJoint* j : allJoints()) EXPECT_EQ(j->connectedBody(), nullptr);
    for (engine::SceneObject* w : wheels) EXPECT_EQ(w->parent(), nullptr);
    EXPECT_FALSE(train->AS.isPlaying());
    // The gas is still held, so an unchanged copy shows that the lost run has stopped the ramp,
    // which would otherwise have taken off another 50 a step.
    track().step(20);
    EXPECT_EQ(train->jointMotorBackWheel.motorSpeed, copy);
    for (engine::SceneObject* w : wheels) EXPECT_EQ(w->parent(), nullptr);
}

}  // namespace
