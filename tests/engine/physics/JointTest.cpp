// Joints as the vehicles use them, built from a scene file: the wheel motor's sign, the suspension
// spring, taking a wheel off, hinge limits and welds; plus the settings file's layer matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Layers.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "engine/physics/PhysicsScene.hpp"
#include "physics/FixedJoint.hpp"
#include "physics/HingeJoint.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/WheelJoint.hpp"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

class CartScene : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::reset();
        registerPhysics(Registry::instance());
        content.addScene("Cart", std::string(TT_FIXTURES_DIR) + "/physics/scenes/Cart.json");
        Content::setCurrent(&content);
        PhysicsMaterial::reload();
        engine.addSystem(makePhysicsSystem());
        ASSERT_TRUE(engine.loadSceneNow("Cart"));
        cart = engine.scene()->find("Cart");
        ASSERT_NE(cart, nullptr);
        auto joints = cart->getAll<WheelJoint>();
        ASSERT_EQ(joints.size(), 2u);
        back = joints[0];
        front = joints[1];
    }
    void TearDown() override {
        Content::setCurrent(nullptr);
        PhysicsMaterial::reload();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(0.02f);
    }

    Content content{std::string(TT_FIXTURES_DIR) + "/physics"};
    Engine engine{content};
    SceneObject* cart = nullptr;
    WheelJoint* back = nullptr;
    WheelJoint* front = nullptr;
};

TEST_F(CartScene, EverythingInTheFileIsBuiltAndJoined) {
    EXPECT_NE(back->joint(), nullptr);
    EXPECT_NE(front->joint(), nullptr);
    EXPECT_EQ(back->connectedBody(), cart->find("BackWheel")->get<RigidBody>());
    EXPECT_EQ(cart->find("BackWheel")->get<CircleCollider>()->sharedMaterial().friction, 1.0f);
    SceneObject* crate = engine.scene()->find("Crate");
    EXPECT_TRUE(crate->get<RigidBody>()->isKinematic());
    EXPECT_NE(crate->get<HingeJoint>()->joint(), nullptr);
    EXPECT_NE(crate->get<FixedJoint>()->joint(), nullptr);
}

struct MotorCase {
    float motorSpeed;  // degrees per second
    int direction;     // expected sign of the cart's travel along x
};

class CartMotor : public CartScene, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(CartMotor, NegativeMotorSpeedDrivesTowardsPlusX) {
    run(10);  // settle on the ground
    float startX = cart->position().x;
    back->setMotor({GetParam().motorSpeed, 40});
    run(100);
    float travel = cart->position().x - startX;
    if (GetParam().direction == 0)
        EXPECT_NEAR(travel, 0, 0.05f);
    else
        EXPECT_GT(travel * GetParam().direction, 2.0f) << "travel " << travel;
    // The wheels stay with the chassis.
    EXPECT_NEAR((cart->find("BackWheel")->position() - cart->position()).length(),
                std::sqrt(0.8f * 0.8f + 0.45f * 0.45f), 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CartMotor,
                         ::testing::Values(MotorCase{-1000, +1}, MotorCase{1000, -1},
                                           MotorCase{-10000, +1},  // above Box2D's turn cap
                                           MotorCase{0, 0}));      // motor on at 0 holds

TEST_F(CartScene, TakingTheConnectedBodyAwayLetsTheWheelGo) {
    run(10);
    SceneObject* wheel = cart->find("BackWheel");
    wheel->setParent(nullptr);
    back->setConnectedBody(nullptr);
    EXPECT_EQ(back->joint(), nullptr);
    cart->get<RigidBody>()->setVelocity({0, 5});
    run(20);
    EXPECT_GT((wheel->position() - cart->position()).length(), 1.5f);
    back->setConnectedBody(nullptr);  // again, harmlessly
}

TEST_F(CartScene, HingeLimitsHoldTheLidAndTheWeldHoldsTheTag) {
    run(100);
    auto* hinge = engine.scene()->find("Crate")->get<HingeJoint>();
    EXPECT_NEAR(hinge->jointAngle(), -10, 0.5f);
    Vec3 tag = engine.scene()->find("Tag")->position();
    EXPECT_NEAR(tag.x, 20, 0.01f);
    EXPECT_NEAR(tag.y, 2, 0.01f);
}

TEST_F(CartScene, TheSettingsFileDecidesWhichLayersCollide) {
    // "Body" ignores "Default" (the ground's layer); "Vehicle" does not.
    Scene& scene = *engine.scene();
    for (const char* layer : {"Body", "Vehicle"}) {
        SceneObject* o = scene.createObject(layer);
        o->layer = Layers::index(layer);
        o->setPosition({30, 1, 0});
        o->add<RigidBody>();
        o->add<CircleCollider>();
    }
    run(60);
    EXPECT_LT(scene.find("Body")->position().y, -2);
    EXPECT_NEAR(scene.find("Vehicle")->position().y, 0.5f, 0.05f);
}

// A wheel hanging from a fixed chassis settles where the spring carries its weight: with Box2D's
// stiffness from frequency and mass, k = m (2 pi f)^2, the sag is g / (2 pi f)^2.
struct SuspensionCase {
    float frequency;
    float sag;
};

class Suspension : public ::testing::TestWithParam<SuspensionCase> {};

TEST_P(Suspension, FrequencySetsTheSagUnderTheWheelsWeight) {
    PhysicsScene s;
    SceneObject* chassis = s.box({0, 5}, {2, 0.4f}, "Chassis", true);
    chassis->get<RigidBody>()->setBodyType(BodyType::Static);
    RigidBody* wheel = s.ball({0, 4}, 0.3f, "Wheel")->get<RigidBody>();
    wheel->setMass(2);
    auto* joint = chassis->add<WheelJoint>();
    joint->setSuspension({1.0f, 1.0f, 90});  // soft at first; changed below, at run time
    joint->setAnchor({0, -1});
    joint->setConnectedBody(wheel);
    s.step(10);
    joint->setSuspension({1.0f, GetParam().frequency, 90});
    s.step(200);
    EXPECT_NEAR(joint->jointTranslation(), -GetParam().sag, 0.002f + 0.02f * GetParam().sag);
}

float sagFor(float f) {
    return 9.81f / std::pow(2 * Pi * f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, Suspension,
                         ::testing::Values(SuspensionCase{2, sagFor(2)},
                                           SuspensionCase{4, sagFor(4)},
                                           SuspensionCase{0, 0}));  // no spring: held rigidly

}  // namespace
