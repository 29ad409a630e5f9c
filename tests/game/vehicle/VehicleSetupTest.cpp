// What the controllers make of a vehicle when it is created and started: its store key from the
// copy's name, and torque and suspension from the stored upgrade levels.
#include <gtest/gtest.h>

#include "game/vehicle/TrackFixture.hpp"
#include "physics/WheelJoint.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/TrainMotor.hpp"

using game::MotoPhysics;
using game::TrainMotor;

namespace {

// The editor values of the templates (content/templates/vehicles): motor torque T and the
// suspension frequency of the wheels.
constexpr float JeepTorque = 260, JeepFrequency = 3;
constexpr float TrainTorque = 76;

TEST(VehicleNameTest, CopiesGetTheirStoreKeyBack) {
    struct Case {
        const char* name;
        const char* car;
        const char* train;
    };
    const Case cases[] = {
        {"Jeep(Clone)", "Jeep", "Jeep"},
        // The car's rule would eat the key's own "n": the train has a rule of its own.
        {"Train(Clone)", "Trai", "Train"},
        {"MonsterTruck(Clone)", "MonsterTruck", "Monst(Clone)"},  // the train's rule is positional
        {"Jeep", "Jeep", "Jeep"},
        {"Train", "Trai", "Train"},
        {"Tr(Clone)", "Tr", "Tr"},  // shorter than twelve: only the copy suffix goes
        {"(Clone)", "", ""},
        {"", "", ""},
        {"Jeep(Clone)(Clone)", "Jeep", "Jeep(Clone)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MotoPhysics::storeKeyOf(c.name), c.car) << c.name;
        EXPECT_EQ(TrainMotor::storeKeyOf(c.name), c.train) << c.name;
    }
}

TEST(VehicleNameTest, ACopyMadeFromTheTemplateIsNamedByItsKey) {
    for (const char* key : {"Jeep", "Train"}) {
        vehicletest::Track track;
        ASSERT_TRUE(track.load());
        engine::SceneObject* copy =
            track.replaceVehicle(std::string("vehicles/") + key, {1200, 3, 0});
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, key);
    }
}

struct UpgradeCase {
    int code;
    float torqueFactor;
    float frequencyFactor;
};

// Starts the vehicle with `code` stored under its name.
template <class Controller>
Controller* startWithCode(vehicletest::Track& track, const char* key, int code) {
    EXPECT_TRUE(track.load());
    if (std::string(key) != "Jeep")
        track.replaceVehicle(std::string("vehicles/") + key, {1200, 3, 0});
    track.store().setInt(key, code);
    track.step();
    return track.vehicle()->get<Controller>();
}

TEST(VehicleUpgradeTest, CarMotorAndSuspensionLevels) {
    const UpgradeCase cases[] = {
        {10000, 1, 1},         {10090, 1.36f, 1},    {10900, 1, 0.82f},
        {19999, 1.36f, 0.82f}, {10450, 1.2f, 0.92f}, {0, 1, 1},  // an absent code reads level 0
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.code);
        vehicletest::Track track;
        MotoPhysics* moto = startWithCode<MotoPhysics>(track, "Jeep", c.code);
        ASSERT_NE(moto, nullptr);
        EXPECT_FLOAT_EQ(moto->MotorTorque, JeepTorque * c.torqueFactor);
        EXPECT_FLOAT_EQ(moto->jointMotorBackWheel.maxMotorTorque,
                        JeepTorque);  // raised by the first gas
        EXPECT_FLOAT_EQ(moto->Backwheel->suspension().frequency, JeepFrequency * c.frequencyFactor);
        EXPECT_FLOAT_EQ(moto->frontwheel->suspension().frequency,
                        JeepFrequency * c.frequencyFactor);
        EXPECT_FLOAT_EQ(moto->Backwheel->suspension().dampingRatio, 0.7f);
        EXPECT_FLOAT_EQ(moto->Backwheel->suspension().angle, 90);
        EXPECT_EQ(moto->BackWheelSuspension, moto->Backwheel->suspension());
        EXPECT_EQ(moto->FrontRotationFactor, moto->RotationFactor + 35);
        EXPECT_FALSE(moto->Backwheel->useMotor());
    }
}

TEST(VehicleUpgradeTest, TrainMotorAndSuspensionLevels) {
    const UpgradeCase cases[] = {
        {10000, 1, 1},
        {10090, 2.35f, 1},
        {10900, 1, 0.91f},
        {19999, 2.35f, 0.91f},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.code);
        vehicletest::Track track;
        TrainMotor* train = startWithCode<TrainMotor>(track, "Train", c.code);
        ASSERT_NE(train, nullptr);
        EXPECT_FLOAT_EQ(train->MotorTorque, TrainTorque * c.torqueFactor);
        for (const auto& driven :
             {train->Backwheel, train->frontwheel, train->FirstWheel, train->SeccondWheel})
            EXPECT_FLOAT_EQ(driven->suspension().frequency, 3.5f * c.frequencyFactor);
        // The body wheels keep their own suspension whatever the level.
        EXPECT_FLOAT_EQ(train->SeccondBodyWheel->suspension().frequency, 3);
        EXPECT_FLOAT_EQ(train->FirstBodyWheel->suspension().frequency, 3);
        EXPECT_FALSE(train->Backwheel->useMotor());
        EXPECT_FALSE(train->frontwheel->useMotor());
    }
}

}  // namespace
