// Contact and trigger events as the wheel and hazard scripts read them: enter once, stay every step
// while touching, exit once, on both objects, with the partner's tag; and changes that scripts make
// from inside a callback, which Box2D would abort on, wait until the step is over.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsScene.hpp"
#include "physics/WheelJoint.hpp"

using namespace engine;
using physicstest::ContactLog;
using physicstest::PhysicsScene;

namespace {

long count(const std::vector<std::string>& events, const std::string& e) {
    return std::count(events.begin(), events.end(), e);
}

// Enter, then only stays, then exit: the order the wheel flags depend on.
void expectEnterStaysExit(const std::vector<std::string>& events, const std::string& enter,
                          const std::string& stay, const std::string& exit) {
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), enter);
    EXPECT_EQ(events.back(), exit);
    EXPECT_EQ(count(events, stay), static_cast<long>(events.size()) - 2);
}

TEST(CollisionEvents, EnterStayExitReachBothObjectsWithThePartnersTag) {
    PhysicsScene s;
    SceneObject* ground = s.box({0, -0.5f}, {20, 1}, "Ground");
    SceneObject* ball = s.ball({0, 2}, 0.5f, "Ball");
    auto* ballLog = ball->add<ContactLog>();
    auto* groundLog = ground->add<ContactLog>();

    s.step(100);  // lands and rests
    ASSERT_FALSE(ballLog->events.empty());
    EXPECT_EQ(ballLog->events.front(), "enter:Ground");
    EXPECT_EQ(count(ballLog->events, "enter:Ground"), 1);
    EXPECT_EQ(count(ballLog->events, "exit:Ground"), 0);
    // Seen from the ball: points at its bottom, normal from the ground up towards the ball.
    ASSERT_FALSE(ballLog->last.points.empty());
    EXPECT_NEAR(ballLog->last.points[0].y, 0, 0.02f);
    EXPECT_NEAR(ballLog->last.normal.y, 1, 1e-3f);
    EXPECT_EQ(ballLog->last.other, ground);
    EXPECT_EQ(ballLog->last.collider, ball->get<CircleCollider>());
    EXPECT_EQ(ballLog->last.otherRigidBody, nullptr);

    ball->get<RigidBody>()->setPosition({0, 10});  // lifted off
    s.step();
    expectEnterStaysExit(ballLog->events, "enter:Ground", "stay:Ground", "exit:Ground");
    expectEnterStaysExit(groundLog->events, "enter:Ball", "stay:Ball", "exit:Ball");
    EXPECT_NEAR(groundLog->last.normal.y, 0, 1e-6f);  // an exit has no points and no normal
    EXPECT_EQ(groundLog->events.size(), ballLog->events.size());
}

TEST(CollisionEvents, TheStepOfTheFirstTouchReportsNoStay) {
    PhysicsScene s;
    s.box({0, -0.5f}, {20, 1}, "Ground");
    auto* log = s.ball({0, 0.6f})->add<ContactLog>();
    for (int i = 0; i < 30 && log->events.empty(); ++i) s.step();
    EXPECT_EQ(log->events, std::vector<std::string>{"enter:Ground"});
    s.step();
    EXPECT_EQ(log->events.back(), "stay:Ground");
}

TEST(CollisionEvents, RollingAlongAChainOfManyEdgesIsOneTouch) {
    // Each edge of a chain is its own Box2D contact; the scripts must see one touch of the ground.
    PhysicsScene s;
    std::vector<Vec2> line;
    for (float x = -5; x <= 40; x += 0.25f) line.push_back({x, 0});
    s.groundLine(line);
    SceneObject* ball = s.ball({0, 0.5f});
    auto* log = ball->add<ContactLog>();
    ball->get<RigidBody>()->setVelocity({8, 0});
    s.step(150);
    EXPECT_GT(ball->position().x, 10);
    EXPECT_EQ(count(log->events, "enter:Ground"), 1);
    EXPECT_EQ(count(log->events, "exit:Ground"), 0);
    // Stays come once per step, not once per edge touched.
    EXPECT_LE(count(log->events, "stay:Ground"), 150);
}

TEST(CollisionEvents, TheObjectCarryingTheBodyHearsItsChildrensTouches) {
    PhysicsScene s;
    s.box({0, -0.5f}, {20, 1}, "Ground");
    SceneObject* car = s.scene.createObject("Car");
    car->setPosition({0, 1, 0});
    car->add<RigidBody>();
    auto* carLog = car->add<ContactLog>();
    SceneObject* bumper = s.scene.createObject("Bumper", car);
    auto* bumperLog = bumper->add<ContactLog>();
    bumper->add<BoxCollider>()->setSize({1, 0.5f});
    s.step(60);
    EXPECT_EQ(bumper->get<BoxCollider>()->attachedRigidBody(), car->get<RigidBody>());
    EXPECT_EQ(count(bumperLog->events, "enter:Ground"), 1);
    EXPECT_EQ(carLog->events, bumperLog->events);
}

TEST(TriggerEvents, AFallingBallEntersStaysInAndLeavesATrigger) {
    PhysicsScene s;
    SceneObject* water = s.box({0, 0}, {4, 2}, "Water");
    water->layer = 4;
    water->get<BoxCollider>()->setTrigger(true);
    auto* waterLog = water->add<ContactLog>();
    auto* ballLog = s.ball({0, 3}, 0.25f)->add<ContactLog>();
    s.step(80);  // falls through; a trigger does not hold it
    expectEnterStaysExit(ballLog->events, "trigger-enter:Water", "trigger-stay:Water",
                         "trigger-exit:Water");
    expectEnterStaysExit(waterLog->events, "trigger-enter:Ball", "trigger-stay:Ball",
                         "trigger-exit:Ball");
    EXPECT_EQ(ballLog->last.other->layer, 4);
}

TEST(TriggerEvents, SwitchingAColliderOffEndsItsTouchesWithAnExit) {
    PhysicsScene s;
    SceneObject* pool = s.box({0, 0}, {4, 4}, "Water");
    pool->get<BoxCollider>()->setTrigger(true);
    SceneObject* ball = s.ball({0, 0}, 0.25f);
    ball->get<RigidBody>()->setGravityScale(0);
    auto* log = ball->add<ContactLog>();
    s.step(3);
    pool->get<BoxCollider>()->setEnabled(false);
    s.step();
    expectEnterStaysExit(log->events, "trigger-enter:Water", "trigger-stay:Water",
                         "trigger-exit:Water");
}

// A cart on a wheel joint that, on its first touch, turns the wheel kinematic, takes the joint
// away, adds a body, switches a collider off and destroys an object: all things Box2D aborts on
// inside a step.
TEST(ChangesFromCallbacks, WaitUntilTheStepIsOverAndThenApply) {
    PhysicsScene s;
    s.box({0, -0.5f}, {20, 1}, "Ground");
    SceneObject* chassis = s.box({0, 1.2f}, {2, 0.4f}, "Chassis", true);
    SceneObject* wheel = s.ball({0, 0.6f}, 0.4f, "Wheel");
    auto* joint = chassis->add<WheelJoint>();
    joint->setConnectedBody(wheel->get<RigidBody>());
    ASSERT_NE(joint->joint(), nullptr);
    SceneObject* doomed = s.ball({5, 5}, 0.5f, "Doomed");

    auto* log = wheel->add<ContactLog>();
    RigidBody* spawned = nullptr;
    bool sawJointInCallback = false;
    log->onEvent = [&](const std::string& kind, const Collision&) {
        if (kind != "enter") return;
        wheel->get<RigidBody>()->setKinematic(true);
        joint->setConnectedBody(nullptr);
        sawJointInCallback = joint->joint() != nullptr;  // still there until the step is over
        SceneObject* extra = s.scene.createObject("Extra");
        extra->setPosition({-5, 5, 0});
        spawned = extra->add<RigidBody>();
        extra->add<CircleCollider>();
        wheel->get<CircleCollider>()->setEnabled(false);
        s.scene.destroy(doomed);
    };
    for (int i = 0; i < 50 && !spawned; ++i) s.step();
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(sawJointInCallback);
    EXPECT_EQ(joint->joint(), nullptr);
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_EQ(wheel->get<RigidBody>()->body()->GetType(), b2_kinematicBody);
    EXPECT_TRUE(wheel->get<CircleCollider>()->fixtures().empty());
    EXPECT_EQ(spawned->object().get<CircleCollider>()->attachedRigidBody(), spawned);
    s.scene.flushDestroyed();
    s.step(20);
    EXPECT_LT(spawned->position().y, 5);
}

TEST(Destruction, DestroyingTouchingObjectsAndJointedBodiesIsSafe) {
    PhysicsScene s;
    SceneObject* ground = s.box({0, -0.5f}, {20, 1}, "Ground");
    auto* groundLog = ground->add<ContactLog>();
    SceneObject* chassis = s.box({0, 1.2f}, {2, 0.4f}, "Chassis", true);
    SceneObject* wheel = s.ball({0, 0.6f}, 0.4f, "Wheel");
    auto* joint = chassis->add<WheelJoint>();
    joint->setConnectedBody(wheel->get<RigidBody>());
    s.step(30);
    ASSERT_GT(count(groundLog->events, "enter:Wheel"), 0);
    s.scene.destroy(wheel);
    s.scene.flushDestroyed();
    // The ground hears the end of the touch once, or its flags would stay set for good.
    EXPECT_EQ(count(groundLog->events, "exit:Wheel"), 1);
    EXPECT_EQ(groundLog->events.back(), "exit:Wheel");
    EXPECT_EQ(joint->joint(), nullptr);
    EXPECT_EQ(joint->connectedBody(), nullptr);
    groundLog->events.clear();
    s.step(30);
    for (auto& e : groundLog->events) EXPECT_EQ(e.find("Wheel"), std::string::npos) << e;
    s.scene.destroy(chassis);
    s.scene.flushDestroyed();
    s.step(5);
}

TEST(Destruction, ARemovedRigidBodyLeavesItsCollidersOnAStaticBody) {
    PhysicsScene s;
    SceneObject* crate = s.box({0, 5}, {1, 1}, "Crate", true);
    s.step(5);
    s.scene.destroy(crate->get<RigidBody>());
    s.scene.flushDestroyed();
    s.step();
    auto* box = crate->get<BoxCollider>();
    ASSERT_EQ(box->fixtures().size(), 1u);
    EXPECT_EQ(box->attachedRigidBody(), nullptr);
    EXPECT_EQ(box->body()->GetType(), b2_staticBody);
    float y = crate->position().y;
    s.step(10);
    EXPECT_EQ(crate->position().y, y);
}

}  // namespace
