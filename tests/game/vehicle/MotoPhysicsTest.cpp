#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/AudioSource.hpp"
#include "game/vehicle/StepProbe.hpp"
#include "game/vehicle/TrackFixture.hpp"
#include "level/lose.hpp"
#include "physics/WheelJoint.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/reverseTouch.hpp"

using game::MotoPhysics;
using vehicletest::StepProbe;

namespace {

// Flat ground far from the track's hills, ramp and props.
constexpr float FlatX = 1200;
constexpr float RestY = 1.4f;
// The Jeep template's editor values.
constexpr float TopSpeed = 48, EditorTorque = 260;

class MotoPhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    // A new run of the track, the Jeep started and settled on its wheels on the flat.
    void fresh() {
        moto = nullptr;
        run.reset();
        run = std::make_unique<vehicletest::Track>();
        ASSERT_TRUE(track().load());
        moto = track().vehicle()->get<MotoPhysics>();
        ASSERT_NE(moto, nullptr);
        probe = track().vehicle()->add<StepProbe>();
        track().placeVehicle({FlatX, RestY});
        track().step(30);
    }
    vehicletest::Track& track() { return *run; }
    void pedals(bool gas, bool reverse) {
        game::GasOnTouch::GasOn = gas;
        game::reverseTouch::Reverse = reverse;
    }
    // Also after a lost run, when the wheels no longer lead to the vehicle.
    engine::RigidBody* chassis() { return moto->rb.get(); }
    // Puts the Jeep high over the flat, optionally with one wheel on a ledge that the probes do
    // not see (layer 1), and lets it settle there for a few steps without pedals.
    void hangInTheAir(const char* wheelOnLedge, const char* ledgeTag) {
        track().placeVehicle({FlatX, 20});
        if (wheelOnLedge) {
            engine::Vec3 w = track().scene().findWithTag(wheelOnLedge)->position();
            track().addBlock(ledgeTag, 1, {w.x, w.y - 1.02f - 0.1f}, {0.6f, 0.2f});
        }
        pedals(false, false);
        track().step(3);
    }

    std::unique_ptr<vehicletest::Track> run;
    MotoPhysics* moto = nullptr;
    StepProbe* probe = nullptr;
};

TEST_F(MotoPhysicsTest, GasRampsTheMotorCopyAndTheJointGetsItOneStepLater) {
    pedals(true, false);
    for (int k = 1; k <= 110; ++k) {
        track().step();
        ASSERT_EQ(moto->jointMotorBackWheel.motorSpeed, std::max(-100.0f * k, -10000.0f)) << k;
        ASSERT_EQ(moto->Backwheel->motor().motorSpeed, std::max(-100.0f * (k - 1), -10000.0f));
        ASSERT_TRUE(moto->Backwheel->useMotor());
    }
    EXPECT_GT(chassis()->velocity().x, 5);    // and the Jeep drives forward
    EXPECT_FLOAT_EQ(moto->AS.pitch(), 1.4f);  // the engine sound under load
    ASSERT_NE(moto->AS.source(), nullptr);
    EXPECT_FLOAT_EQ(moto->AS.source()->pitch(), 1.4f);
    EXPECT_TRUE(moto->AS.source()->loop());

    pedals(false, false);
    for (int k = 1; k <= 105; ++k) {
        track().step();
        ASSERT_EQ(moto->jointMotorBackWheel.motorSpeed, std::min(-10000.0f + 100 * k, 0.0f)) << k;
        ASSERT_FALSE(moto->Backwheel->useMotor());  // the wheel rolls freely
    }
    EXPECT_FLOAT_EQ(moto->AS.pitch(), 0.6f);  // idling
}

TEST_F(MotoPhysicsTest, ReverseWhileDrivingForwardBrakesForExactlyOneStep) {
    pedals(true, false);
    track().step(60);
    ASSERT_EQ(moto->jointMotorBackWheel.motorSpeed, -6000);
    float backSpin = 0, handedOver = 0;
    probe->onStep = [&] {
        backSpin = moto->BackWheel_rb->angularVelocity();
        handedOver = moto->Backwheel->motor().motorSpeed;
    };
    pedals(false, true);
    track().step();  // the brake
    EXPECT_EQ(backSpin, 0);
    EXPECT_EQ(moto->jointMotorBackWheel.motorSpeed, 0);
    EXPECT_EQ(handedOver, -6000);
    track().step();  // the wheel is held at speed 0, the copy goes to full reverse
    EXPECT_NE(backSpin, 0);
    EXPECT_EQ(handedOver, 0);
    EXPECT_TRUE(moto->Backwheel->useMotor());
    EXPECT_EQ(moto->jointMotorBackWheel.motorSpeed, 10000);
    track().step(60);
    EXPECT_EQ(moto->Backwheel->motor().motorSpeed, 10000);
    EXPECT_LT(chassis()->velocity().x, 0);
}

TEST_F(MotoPhysicsTest, AirRotationOnlyInTheAirAndClearOfGround) {
    const float sentinel = 17;  // set before the step; left alone unless the rule sets its own
    struct Case {
        const char* name;
        bool gas, reverse;
        const char* wheelOnLedge;
        const char* ledgeTag;
        float expected;
    };
    const Case cases[] = {
        {"gas in the air", true, false, nullptr, nullptr, 220},
        {"reverse in the air", false, true, nullptr, nullptr, -255},
        {"both pedals: reverse wins", true, true, nullptr, nullptr, -255},
        {"gas, back wheel on Ground", true, false, "BackWheel", "Ground", sentinel},
        {"gas, front wheel on Ground", true, false, "FrontWheel", "Ground", sentinel},
        {"reverse, front wheel on Ground", false, true, "FrontWheel", "Ground", sentinel},
        {"reverse, back wheel on Ground", false, true, "BackWheel", "Ground", sentinel},
        {"gas, back wheel on GroundStuff", true, false, "BackWheel", "GroundStuff", sentinel},
        {"gas, front wheel on GroundStuff", true, false, "FrontWheel", "GroundStuff", 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        hangInTheAir(c.wheelOnLedge, c.ledgeTag);
        if (c.wheelOnLedge && std::string(c.ledgeTag) == "Ground") {
            bool back = std::string(c.wheelOnLedge) == "BackWheel";
            ASSERT_TRUE(back ? game::BackWheel::BWIsCollided : game::FrontWheel::FWIsCollided);
        }
        std::optional<float> seen;
        probe->onStep = [&] { seen = chassis()->angularVelocity(); };
        chassis()->setAngularVelocity(sentinel);
        pedals(c.gas, c.reverse);
        track().step();
        ASSERT_TRUE(seen);
        EXPECT_FLOAT_EQ(*seen, c.expected);  // degrees survive the trip through radians
    }
}

// The push is a force for one step: seen as the difference to the same step without boost, from
// the same start (the physics is deterministic). The torque raised by boost reaches the wheel
// only in the next step, so within this step the push is the only difference.
TEST_F(MotoPhysicsTest, BoostPushesOnlyBelowTopSpeedWithTheBackWheelOnSomething) {
    constexpr float Boost = 660;
    struct Case {
        const char* name;
        bool inTheAir;
        const char* ledgeTag;  // with inTheAir: the back wheel rests on a ledge of this tag
        float speed;
        bool pushed;
    };
    const Case cases[] = {
        {"on the ground", false, nullptr, 5, true},
        {"just under top speed", false, nullptr, TopSpeed - 0.01f, true},
        {"exactly at top speed", false, nullptr, TopSpeed, false},
        {"above top speed", false, nullptr, TopSpeed + 3, false},
        {"in the air", true, nullptr, 5, false},
        {"back wheel on GroundStuff in the air", true, "GroundStuff", 5, true},
    };
    struct Outcome {
        engine::Vec2 velocity;
        float torque;
    };
    auto drive = [&](const Case& c, float boost) {
        fresh();
        if (c.inTheAir) hangInTheAir(c.ledgeTag ? "BackWheel" : nullptr, c.ledgeTag);
        game::BoostPedal::BoostValue = boost;
        track().setVelocity({c.speed, 0});
        pedals(true, false);
        track().step();
        return Outcome{chassis()->velocity(), moto->jointMotorBackWheel.maxMotorTorque};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome without = drive(c, 0);
        ASSERT_EQ(moto->MotorcycleTopSpeed, TopSpeed);
        Outcome with = drive(c, Boost);
        engine::Vec2 dv = with.velocity - without.velocity;
        if (c.pushed) {
            // (200, -300) on a chassis of mass 8 for one step of 0.02 s, shared with the wheels
            EXPECT_GT(dv.x, 0.02f);
            EXPECT_LT(dv.y, -0.02f);
        } else {
            EXPECT_EQ(dv.x, 0);
            EXPECT_EQ(dv.y, 0);
        }
        // Below top speed the copy takes the boost on top of the upgraded torque; at or above it
        // the copy keeps the editor torque it had.
        EXPECT_FLOAT_EQ(with.torque, c.speed < TopSpeed ? moto->MotorTorque + Boost : EditorTorque);
    }
}

TEST_F(MotoPhysicsTest, ALostRunTakesTheWheelsOffAndPausesTheEngine) {
    pedals(true, false);
    track().step(20);
    ASSERT_TRUE(moto->AS.isPlaying());
    const float copy = moto->jointMotorBackWheel.motorSpeed;
    engine::SceneObject* back = moto->BackWheel_rb ? &moto->BackWheel_rb->object() : nullptr;
    engine::SceneObject* front = moto->FrontWheel_rb ? &moto->FrontWheel_rb->object() : nullptr;
    ASSERT_TRUE(back && front);
    game::lose::Lose = true;
    track().step();
    EXPECT_EQ(back->parent(), nullptr);
    EXPECT_EQ(front->parent(), nullptr);
    EXPECT_EQ(moto->Backwheel->connectedBody(), nullptr);
    EXPECT_EQ(moto->frontwheel->connectedBody(), nullptr);
    EXPECT_FALSE(moto->AS.isPlaying());
    track().step(50);
    EXPECT_EQ(moto->jointMotorBackWheel.motorSpeed, copy);  // no more pedal rules
    // Neither the hierarchy nor a joint holds the wheels: lifting the chassis leaves them below.
    const float wheelY = back->position().y;
    chassis()->setPosition(chassis()->position() + engine::Vec2{0, 5});
    track().step();
    EXPECT_NEAR(back->position().y, wheelY, 0.05f);
    EXPECT_NEAR(front->position().y, wheelY, 0.05f);
    EXPECT_GT(chassis()->position().y, wheelY + 4);
}

TEST_F(MotoPhysicsTest, TheStoredSpeedRecordKeepsTheHighestSpeedOfTheRun) {
    struct Case {
        const char* name;
        float start;
        std::vector<float> speeds;
        std::vector<float> stored;
    };
    const Case cases[] = {
        {"faster twice with a slower stretch between",
         10,
         {12, 20, 15, 9, 21},
         {12, 20, 20, 20, 21}},
        {"never faster than the record", 10, {5, 9, 10}, {10, 10, 10}},
        {"no record yet", 0, {0.5f, -3}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moto = nullptr;
        run.reset();
        run = std::make_unique<vehicletest::Track>();
        ASSERT_TRUE(track().load());
        track().store().setFloat("MaxSpeed", c.start);
        track().step();  // the controller reads the record at its start
        moto = track().vehicle()->get<MotoPhysics>();
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            track().setVelocity({c.speeds[i], 0});
            track().step();
            EXPECT_FLOAT_EQ(track().store().getFloat("MaxSpeed"), c.stored[i]) << i;
        }
        EXPECT_FLOAT_EQ(moto->MaxSpeed, c.stored.back());
    }
}

// A long acceleration raises the record on every step; the file takes it once a second, and a
// read (the statistics screen, the next run) finds the highest.
TEST_F(MotoPhysicsTest, ASpeedRecordRisingEveryStepIsCommittedOnceASecond) {
    // Shared with the store, which outlives the test body and may commit while the run ends.
    auto now = std::make_shared<double>(0);
    auto commits = std::make_shared<int>(0);
    track().store().setClock([now] { return *now; });
    track().store().onCommitted([commits] { ++*commits; });
    track().store().setFloat("MaxSpeed", 10);
    *commits = 0;
    for (int i = 1; i <= 120; ++i) {  // two seconds of steps, each faster than the last
        *now = i * engine::Time::fixedDeltaTime;
        track().setVelocity({10 + i * 0.25f, 0});
        track().step();
    }
    EXPECT_FLOAT_EQ(moto->MaxSpeed, 40);
    EXPECT_LE(*commits, 3);
    EXPECT_FLOAT_EQ(track().store().getFloat("MaxSpeed"), 40);
}

}  // namespace
