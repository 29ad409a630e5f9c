// The gauge's labels and needle against the vehicle's speed and the driver's seat, and the
// suspension rods keeping to the wheels while driving and staying put after a crash.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/LevelHarness.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"
#include "vehicle/BackWheelCaseTwolSuspensionFix.hpp"
#include "vehicle/FrontWheelCaseTwolSuspensionFix.hpp"
#include "vehicle/MetterRotation.hpp"
#include "vehicle/TrainMotor.hpp"

using game::MetterRotation;
using leveltest::LevelHarness;

namespace {

// Checks the gauge and the rods mostly on a flat level run through LevelHarness, with the vehicle
// index stored before the level loads. The gauge tests go through GaugeRig, which makes the
// vehicle's body kinematic and sets its speed before each frame, so the needle's angle follows
// from known numbers. The rod tests let the vehicle drive under gas and compare poses as drawn,
// not as simulated. The crash is signalled through game::lose::Lose, a flag shared with the other
// tests, so it has to be cleared again.
TEST(RodsAndGaugeTest, TheScaleReadsZeroAQuarterThreeQuartersAndTheTopSpeed) {
    struct Case {
        int top;
        std::vector<int> labels;
    } cases[] = {{30, {0, 8, 22, 30}},  // 7.5 to 8, 22.5 to 22: halves go to the even one
                 {48, {0, 12, 36, 48}},
                 {10, {0, 2, 8, 10}},
                 {50, {0, 12, 38, 50}},
                 {1, {0, 0, 1, 1}}};
    for (const auto& c : cases) EXPECT_EQ(MetterRotation::scaleFor(c.top), c.labels) << c.top;
}

// The harness owns the scene, so the needle and body pointers are good only as long as the rig
// lives.
struct GaugeRig {
    LevelHarness h;
    MetterRotation* needle = nullptr;
    engine::RigidBody* body = nullptr;

    // Uses EXPECT because a constructor cannot return early through ASSERT; a failed load is
    // recorded and the lookups below still run.
    explicit GaugeRig(int vehicle = 0) {
        h.store().setInt("vehicle", vehicle);
        EXPECT_TRUE(h.loadFixture("Flat.json"));
        h.frame();
        needle = h.find("GameCanvas/Gauge/Needle")->get<MetterRotation>();
        body = h.tagged("BackWheel")->parent()->get<engine::RigidBody>();
        body->setKinematic(true);  // driven at the speeds the test sets
    }
    float angle() const {  // the needle's turn, -180..180
        float z = needle->object().localRotation().zDegrees();
        // A turn of 240 reads as -120, while -240 degrees is the same pose as 120 and reads as
        // 120.
        return z > 180 ? z - 360 : z;
    }
    // The speed is set again before each frame, so every frame starts from exactly vx.
    void driveAt(float vx, int frames) {
        for (int i = 0; i < frames; ++i) {
            body->setVelocity({vx, 0});
            h.frame();
        }
    }
};

TEST(RodsAndGaugeTest, TheLabelsAreWrittenAndPlacedFromTheVehiclesTopSpeed) {
    GaugeRig jeep;
    EXPECT_EQ(jeep.needle->TopSpeed, 48);
    // Places and texts run in the order of Speeds: zero, a quarter, three quarters, the top speed.
    const engine::Vec2 places[4] = {
        {-33.3f, -24.8f}, {-33.3f, 17.4f}, {31.17f, 17.4f}, {31.17f, -24.8f}};
    const char* texts[4] = {"0", "12", "36", "48"};
    ASSERT_EQ(jeep.needle->Speeds.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(jeep.needle->Speeds[i]->text, texts[i]);
        EXPECT_EQ(jeep.needle->Speeds[i]->object().get<engine::UIRect>()->anchoredPosition,
                  places[i]);
    }
    // Vehicle 9 is driven by a TrainMotor, so this shows the gauge taking its top speed from
    // another kind of controller.
    GaugeRig train(9);
    auto* motor = train.h.tagged("BackWheel")->parent()->get<game::TrainMotor>();
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(train.needle->TopSpeed, motor->MotorcycleTopSpeed);
    EXPECT_EQ(train.needle->Speeds[3]->text, std::to_string(motor->MotorcycleTopSpeed));
}

TEST(RodsAndGaugeTest, TheNeedleEasesClockwiseToItsSpeedAndDropsToRestReversing) {
    GaugeRig r;
    // Full deflection is -240 degrees at 48, so 24 gives -120, and a tenth of that is -12.
    r.driveAt(24, 1);  // half the top speed: -120 degrees, a tenth of the way in a step
    EXPECT_FLOAT_EQ(r.needle->AngleToRotate, -120);
    EXPECT_NEAR(r.angle(), -12, 0.05);
    r.driveAt(24, 120);
    EXPECT_NEAR(r.angle(), -120, 0.1);
    r.driveAt(12, 120);
    EXPECT_NEAR(r.angle(), -60, 0.1);
    // Passing through 36 (-180 degrees) splits the way into turns of 120 and 60 degrees. Straight
    // from -60 to -240 would be exactly half a turn, where the end poses alone do not tell
    // clockwise from anticlockwise.
    r.driveAt(36, 100);
    r.driveAt(90, 200);  // beyond the top speed: held at full deflection
    // Unclamped, 90 / 48 * -240 would be -450.
    EXPECT_FLOAT_EQ(r.needle->AngleToRotate, -240);
    EXPECT_NEAR(r.angle(), 120, 0.2) << "-240 degrees, reached clockwise";
    r.driveAt(-0.5f, 1);
    EXPECT_EQ(r.needle->object().localRotation(), engine::Quat{}) << "at rest in one step";
}

TEST(RodsAndGaugeTest, TheNeedleRestsOnceTheDriverIsThrownOut) {
    GaugeRig r;
    // The target is 30 / 48 * -240 = -150, so the needle is well off its rest before the driver
    // leaves.
    r.driveAt(30, 60);
    EXPECT_LT(r.angle(), -100);
    r.h.tagged("Player")->setParent(nullptr, true);
    // The speed stays at 30, so only the missing driver can bring the needle to rest.
    r.driveAt(30, 1);
    EXPECT_EQ(r.needle->object().localRotation(), engine::Quat{});
}

engine::Vec2 xy(engine::SceneObject* o) {
    return o->position().xy();
}
float angleOf(engine::Vec2 d) {
    return std::atan2(d.y, d.x) * engine::Rad2Deg;
}
// World direction of the object's own x axis at its simulated pose; drawnTurnOf gives the same for
// the drawn pose.
float turnOf(engine::SceneObject* o) {
    return angleOf(o->right());
}

// Where an object is drawn this frame, between the last two physics steps.
engine::Vec2 drawnXy(engine::SceneObject* o) {
    return o->scene().drawnPoses().position(*o).xy();
}
float drawnTurnOf(engine::SceneObject* o) {
    engine::Vec3 p, s;
    engine::Quat q;
    o->scene().drawnPoses().worldFrame(*o, p, q, s);
    engine::Vec3 r = q.rotate({1, 0, 0});
    return angleOf({r.x, r.y});
}

// The cars (vehicle indices 0..8) carry both rods. They keep to the wheels where those are drawn:
// at a display's 60 Hz, between physics steps.
class CarRods : public ::testing::TestWithParam<int> {};

// Compares rods and wheels on every drawn frame for three seconds, then crashes the vehicle and
// checks that the rods keep their local poses.
TEST_P(CarRods, KeepToTheWheelsWhileDrivingAndStayPutAfterACrash) {
    LevelHarness h;
    h.store().setInt("vehicle", GetParam());
    ASSERT_TRUE(h.loadFixture("Flat.json"));
    h.gas = true;
    // Shorter than the 0.02 s physics step, so most frames fall between two steps.
    h.frameTime = 1.0f / 60;
    engine::SceneObject* vehicle = h.tagged("BackWheel")->parent();
    engine::SceneObject* back = vehicle->find("BackRod");
    engine::SceneObject* front = vehicle->find("FrontRod");
    ASSERT_NE(back, nullptr) << vehicle->name;
    ASSERT_NE(front, nullptr) << vehicle->name;
    // The largest gap between a wheel's drawn and simulated place. Were it near zero, the checks
    // in the loop could not tell a rod following the drawn wheel from one following the simulated
    // one.
    float drawnApart = 0;
    for (int i = 0; i < 180; ++i) {
        h.frame();
        engine::SceneObject* bw = h.tagged("BackWheel");
        engine::SceneObject* fw = h.tagged("FrontWheel");
        drawnApart = std::max(drawnApart, (drawnXy(bw) - xy(bw)).length());
        // The two rods point opposite ways: the back one from itself to its pivot, the front one
        // from its pivot to itself.
        engine::Vec2 toPivot = drawnXy(h.tagged("TargetRodRotation")) - drawnXy(back);
        engine::Vec2 fromPivot = drawnXy(front) - drawnXy(h.tagged("FrontWheelTargetRodRotation"));
        ASSERT_LT((drawnXy(back) - drawnXy(bw)).length(), 1e-4) << "frame " << i;
        ASSERT_LT((drawnXy(front) - drawnXy(fw)).length(), 1e-4) << "frame " << i;
        ASSERT_EQ(back->position().z, 0);
        ASSERT_NEAR(drawnTurnOf(back), angleOf(toPivot), 0.01) << "frame " << i;
        ASSERT_NEAR(drawnTurnOf(front), angleOf(fromPivot), 0.01) << "frame " << i;
    }
    EXPECT_GT(drawnApart, 0.05) << "the wheels were drawn between steps, away from their poses";
    EXPECT_GT(h.tagged("BackWheel")->position().x, 5) << "the Jeep drove";

    // After the crash the rods stop following: they stay where they were on the body, which they
    // ride with, while the loose wheels roll away from them.
    game::lose::Lose = true;
    // Local poses, because the body may go on moving after the crash and carry the rods with it in
    // world space.
    engine::Vec3 backAt = back->localPosition(), frontAt = front->localPosition();
    engine::Quat backTurn = back->localRotation();
    h.frames(60);
    EXPECT_GT((xy(h.tagged("BackWheel")) - xy(back)).length(), 0.3) << "the wheel rolled away";
    EXPECT_EQ(back->localPosition(), backAt);
    EXPECT_EQ(front->localPosition(), frontAt);
    EXPECT_EQ(back->localRotation(), backTurn);
    // Every check since the flag was set is an EXPECT, so a failed one does not skip this reset.
    game::lose::Lose = false;
}

// Range leaves out its end, so vehicle 9 is not run here.
INSTANTIATE_TEST_SUITE_P(RodsAndGaugeTest, CarRods, ::testing::Range(0, 9));

TEST(RodsAndGaugeTest, ABackRodKeepsItsEditorPivotAndAFrontRodLooksItsUpEveryFrame) {
    LevelHarness h;
    ASSERT_TRUE(h.loadFixture("Flat.json"));
    h.frame();
    engine::SceneObject* mark = h.scene().createObject("Mark");
    // A made-up pivot, distinct from the level's tagged ones, so each rod shows whether it kept
    // the target it was given.
    mark->setPosition({-40, 30, 0});
    engine::SceneObject* rod = h.scene().createObject("Rod");
    auto* back = rod->add<game::BackWheelCaseTwolSuspensionFix>();
    back->target = mark;
    engine::SceneObject* rod2 = h.scene().createObject("Rod2");
    auto* front = rod2->add<game::FrontWheelCaseTwolSuspensionFix>();
    front->target = mark;
    h.frame();
    EXPECT_EQ(back->target.get(), mark);
    // The test never set this wheel; the rod found it by itself.
    EXPECT_EQ(back->Backwheel.get(), h.tagged("BackWheel"));
    EXPECT_NEAR(turnOf(rod), angleOf(xy(mark) - xy(rod)), 0.01);
    // The mark set above has been replaced by the tagged pivot within one frame.
    EXPECT_EQ(front->target.get(), h.tagged("FrontWheelTargetRodRotation"));
}

}  // namespace
