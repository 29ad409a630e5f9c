/*
 * Checks the static contact flags that the wheel scripts raise and clear, and the rule that stops
 * a wheel rolling against the held pedal. Tests put the Jeep on the flat, in a puddle or over
 * small ledges, step the physics and read the flags. Probes on the wheels or the vehicle record
 * what holds during a step, since a later event or the solver can change it before the step
 * returns.
 */
#include <gtest/gtest.h>

#include "game/vehicle/StepProbe.hpp"
#include "game/vehicle/TrackFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"

using game::BackWheel;
using game::FrontWheel;
using vehicletest::StepProbe;

namespace {

// Distance from a wheel's centre down to the top of a ledge placed under it.
constexpr float WheelRadius = 1.02f;

class WheelContactTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(track.load());
        track.step();  // the wheel scripts start
    }
    // The lookup goes by tag, so a ledge must not carry a wheel's tag.
    engine::SceneObject* wheel(const char* tag) { return track.scene().findWithTag(tag); }
    // The Jeep high over the flat, with ledges on layer 1 under its wheels (ledges that the
    // probes do not see), each named by the wheel's tag, its own tag and an x offset.
    struct Ledge {
        const char* wheel;
        const char* tag;
        float dx;
    };
    // Places the vehicle before reading the wheel positions, as the ledges are set out from them.
    // The scene owns the returned blocks; tests use the pointers to switch them off.
    std::vector<engine::SceneObject*> hangOn(std::initializer_list<Ledge> ledges) {
        track.placeVehicle({1200, 20});
        std::vector<engine::SceneObject*> made;
        for (const Ledge& l : ledges) {
            engine::Vec3 w = wheel(l.wheel)->position();
            // Half the block's height of 0.2 is added to the radius, which brings its top level
            // with the wheel's lowest point. At offsets of -0.15 and 0.15 two blocks span -0.35 to
            // 0.05 and -0.05 to 0.35, so both lie under the middle of the wheel.
            made.push_back(
                track.addBlock(l.tag, 1, {w.x + l.dx, w.y - WheelRadius - 0.1f}, {0.4f, 0.2f}));
        }
        return made;
    }
    vehicletest::Track track;
};

// The enter event leaves the flag down, the first stay raises it and the exit clears it.
TEST_F(WheelContactTest, FlagsRiseWhenATouchPersistsAndFallWhenItEnds) {
    auto* probe = wheel("BackWheel")->add<StepProbe>();
    auto* frontProbe = wheel("FrontWheel")->add<StepProbe>();
    std::vector<std::string> seen;  // what the flag said as each event had been handled
    probe->onEnter = [&](const engine::Collision&) {
        seen.push_back(std::string("enter:") + (BackWheel::BWIsCollided ? "on" : "off"));
    };
    probe->onStay = [&](const engine::Collision&) {
        // Stay events repeat for as long as the touch lasts; only the first of a row is kept, so
        // that the list has a fixed length.
        if (seen.empty() || seen.back().rfind("stay", 0) != 0)
            seen.push_back(std::string("stay:") + (BackWheel::BWIsCollided ? "on" : "off"));
    };
    probe->onExit = [&](const engine::Collision&) {
        seen.push_back(std::string("exit:") + (BackWheel::BWIsCollided ? "on" : "off"));
    };
    // Starts as true so that the check below also fails if no enter event arrives.
    bool frontOnAtEnter = true;
    frontProbe->onEnter = [&](const engine::Collision&) {
        frontOnAtEnter = FrontWheel::FWIsCollided;
    };

    track.placeVehicle({1200, 1.4f});
    track.step(20);
    EXPECT_TRUE(BackWheel::BWIsCollided);
    EXPECT_TRUE(FrontWheel::FWIsCollided);
    EXPECT_FALSE(frontOnAtEnter);
    track.placeVehicle({1200, 10});  // lifted off the ground
    track.step();
    EXPECT_FALSE(BackWheel::BWIsCollided);
    EXPECT_FALSE(FrontWheel::FWIsCollided);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter:off", "stay:on", "exit:off"}));
}

// One flag serves all touches of the wheel: an exit clears it even while another ground still
// holds the wheel, and the next stay from that ground raises it again.
TEST_F(WheelContactTest, LeavingOneOfTwoGroundsClearsTheFlagUntilTheOtherIsReported) {
    auto ledges = hangOn({{"BackWheel", "Ground", -0.15f}, {"BackWheel", "Ground", 0.15f}});
    // Two steps, because the flag rises only when a touch persists, not when it begins.
    track.step(2);
    ASSERT_TRUE(BackWheel::BWIsCollided);
    bool afterExit = true;
    auto* probe = wheel("BackWheel")->add<StepProbe>();
    probe->onExit = [&](const engine::Collision&) { afterExit = BackWheel::BWIsCollided; };
    // Ends the touch with the left ledge alone; the right one still carries the wheel.
    ledges[0]->get<engine::BoxCollider>()->setEnabled(false);
    track.step();
    EXPECT_FALSE(afterExit);
    track.step();
    EXPECT_TRUE(BackWheel::BWIsCollided);
}

TEST_F(WheelContactTest, GroundStuffClearsGroundPSForTheBackWheelOnly) {
    struct Case {
        const char* name;
        std::initializer_list<Ledge> ledges;
        bool bw, groundPS, fw;
    };
    // GroundStuff under the back wheel lowers GroundPS even with Ground beside it, while that
    // Ground still raises BWIsCollided. Under the front wheel it changes neither flag.
    const Case cases[] = {
        {"back wheel on GroundStuff", {{"BackWheel", "GroundStuff", 0}}, false, false, false},
        {"back wheel on GroundStuff and Ground",
         {{"BackWheel", "GroundStuff", -0.15f}, {"BackWheel", "Ground", 0.15f}},
         true,
         false,
         false},
        {"front wheel on GroundStuff", {{"FrontWheel", "GroundStuff", 0}}, false, true, false},
        {"front wheel on Ground", {{"FrontWheel", "Ground", 0}}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ledges = hangOn(c.ledges);
        track.step(2);
        EXPECT_EQ(BackWheel::BWIsCollided, c.bw);
        EXPECT_EQ(BackWheel::GroundPS, c.groundPS);
        EXPECT_EQ(FrontWheel::FWIsCollided, c.fw);
        // Ends every touch of this case; the inactive blocks stay in the scene but no longer meet
        // the wheels when the next case puts the vehicle back.
        for (auto* l : ledges) l->setActive(false);
        track.step(2);
        EXPECT_TRUE(BackWheel::GroundPS);  // the touch ended
        EXPECT_FALSE(BackWheel::BWIsCollided);
    }
}

TEST_F(WheelContactTest, FluidFlagFollowsTheLayerFourTrigger) {
    track.placeVehicle({495, 1.4f});  // in the puddle
    track.step(3);
    EXPECT_TRUE(BackWheel::FluidsCollided);
    // Back on the flat, clear of the puddle, so the flag has to fall again.
    track.placeVehicle({1200, 1.4f});
    track.step(2);
    EXPECT_FALSE(BackWheel::FluidsCollided);
}

// Gas stops only the back wheel, and only when the vehicle rolls backwards; reverse stops only the
// front wheel, and only when it rolls forwards.
TEST_F(WheelContactTest, AWheelRollingAgainstTheHeldPedalStopsSpinning) {
    struct Case {
        const char* name;
        bool gas, reverse;
        float speed;
        bool backStopped, frontStopped;
    };
    const Case cases[] = {
        {"gas while rolling backwards", true, false, -3, true, false},
        {"gas while rolling forwards", true, false, 3, false, false},
        {"reverse while rolling forwards", false, true, 3, false, true},
        {"reverse while rolling backwards", false, true, -3, false, false},
    };
    auto* probe = track.vehicle()->add<StepProbe>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track.placeVehicle({1200, 1.4f});
        // Lets the wheels settle on the ground before the speed is set.
        track.step(10);
        track.setVelocity({c.speed, 0});
        // An arbitrary spin other than 0, so that an exact 0 in the probe can only mean the wheel
        // was stopped.
        wheel("BackWheel")->get<engine::RigidBody>()->setAngularVelocity(-123);
        wheel("FrontWheel")->get<engine::RigidBody>()->setAngularVelocity(-123);
        float back = 0, front = 0;
        probe->onStep = [&] {
            back = wheel("BackWheel")->get<engine::RigidBody>()->angularVelocity();
            front = wheel("FrontWheel")->get<engine::RigidBody>()->angularVelocity();
        };
        game::GasOnTouch::GasOn = c.gas;
        game::reverseTouch::Reverse = c.reverse;
        track.step();
        probe->onStep = nullptr;  // the next case's settling steps outlive `back` and `front`
        game::GasOnTouch::GasOn = game::reverseTouch::Reverse = false;
        // Compares both ways: a wheel that should keep turning fails the case if it reads 0.
        EXPECT_EQ(back == 0, c.backStopped) << back;
        EXPECT_EQ(front == 0, c.frontStopped) << front;
    }
}

}  // namespace
