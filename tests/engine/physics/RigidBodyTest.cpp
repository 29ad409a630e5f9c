// Rigid bodies as scripts use them: force modes, sleep, teleports by moving the object, the chosen
// mass, degrees, and broken numbers.
#include <gtest/gtest.h>

#include <limits>

#include "core/Log.hpp"
#include "engine/physics/PhysicsScene.hpp"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

// Drives a rigid body through its wrapper, steps the world and reads back the body, its object or
// the Box2D body beneath. This fixture turns gravity off, so a change of velocity comes from the
// call under test. The later tests build their own scenes, mostly with gravity on, where falling
// or hanging still shows whether a body is being simulated. Changes made to an object's transform
// or parent are followed by a step before the body is checked.
class FloatingBody : public ::testing::Test {
  protected:
    void SetUp() override {
        s.world().setGravity({0, 0});
        body = s.ball({0, 0})->get<RigidBody>();
        body->setMass(2);  // replaces the circle's density-based mass (about 0.79)
    }
    PhysicsScene s;
    RigidBody* body = nullptr;
};

TEST_F(FloatingBody, ForceActsForOneStepAndImpulseAtOnce) {
    struct Case {
        ForceMode mode;
        // The force must be dropped after its step; if it stayed, five steps would give 0.5
        // instead of 0.1.
        float afterOneStep, afterFiveSteps;
    };
    // F = 10 on mass 2: a one-step force gives 10 / 2 * 0.02; an impulse 10 / 2 straight away.
    for (Case c : {Case{ForceMode::Force, 0.1f, 0.1f}, Case{ForceMode::Impulse, 5, 5}}) {
        // Both cases share one body, so the speed left by the first has to be cleared.
        body->setVelocity({0, 0});
        body->addForce({10, 0}, c.mode);
        s.step();
        EXPECT_NEAR(body->velocity().x, c.afterOneStep, 1e-5f);
        s.step(4);
        EXPECT_NEAR(body->velocity().x, c.afterFiveSteps, 1e-5f);
    }
}

// Torque and a push off the centre, as a script turns a body: with a fixed rotation neither turns
// it, and the push still moves the whole mass.
TEST_F(FloatingBody, TorqueAndAnOffCentrePushTurnItUnlessItsRotationIsFixed) {
    body->setAngularDrag(0);
    for (bool fixed : {false, true}) {
        body->setFixedRotation(fixed);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->addTorque(1, ForceMode::Impulse);
        s.step();
        const float turned = body->angularVelocity();
        body->setAngularVelocity(0);
        // To the right, above the centre: it moves right and turns clockwise.
        body->addForceAtPosition({10, 0}, {0, 0.5f}, ForceMode::Impulse);
        s.step();
        EXPECT_NEAR(body->velocity().x, 5, 1e-4f) << "fixed " << fixed;
        if (fixed) {
            EXPECT_EQ(turned, 0);
            EXPECT_EQ(body->angularVelocity(), 0);
        } else {
            EXPECT_GT(turned, 0);
            EXPECT_LT(body->angularVelocity(), 0);
        }
    }
}

TEST_F(FloatingBody, AngularVelocityIsInDegreesPerSecondCounterClockwise) {
    // Any drag would slow the spin, and 50 steps of 0.02 s would then turn it by less than 90
    // degrees.
    body->setAngularDrag(0);
    body->setAngularVelocity(90);
    s.step(50);
    EXPECT_NEAR(body->angularVelocity(), 90, 1e-3f);
    EXPECT_NEAR(body->rotation(), 90, 0.01f);
    EXPECT_NEAR(body->object().eulerZ(), 90, 0.01f);
}

TEST_F(FloatingBody, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    body->setVelocity({1, 0});
    s.step();
    body->object().setPosition({10, 5, 0});
    s.step();
    // The move takes effect before the step integrates, so the step adds 1 * 0.02 to the new
    // place, not to the old one.
    EXPECT_NEAR(body->position().x, 10 + 0.02f, 1e-4f);
    EXPECT_NEAR(body->position().y, 5, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1, 1e-5f);
}

// The child's own local position never changes here, so the body can follow only if the move is
// noticed through the parent's transform.
TEST_F(FloatingBody, AChildBodyFollowsWhenItsParentObjectIsMoved) {
    SceneObject* holder = s.scene.createObject("Holder");
    body->object().setParent(holder);
    holder->setPosition({3, 0, 0});
    s.step();
    EXPECT_NEAR(body->position().x, 3, 1e-4f);
}

TEST(Sleep, ASleepingBodyStaysInTheAirUntilAForceWakesIt) {
    PhysicsScene s;
    RigidBody* rb = s.ball({0, 10})->get<RigidBody>();
    s.step(5);
    rb->sleep();
    EXPECT_FALSE(rb->isAwake());
    // Box2D clears the velocity of a body put to sleep, so the speed gained in the five falling
    // steps is gone.
    EXPECT_EQ(rb->velocity().y, 0);
    float y = rb->position().y;
    s.step(20);
    EXPECT_FALSE(rb->isAwake());
    // Exact equality is right, because a sleeping body is not integrated at all.
    EXPECT_EQ(rb->position().y, y);
    // An upward push of 1 is far weaker than the weight of about 9.81, so the woken ball still
    // falls.
    rb->addForce({0, 1});
    EXPECT_TRUE(rb->isAwake());
    s.step(5);
    EXPECT_LT(rb->position().y, y);
    rb->sleep();
    rb->wakeUp();
    EXPECT_TRUE(rb->isAwake());
}

// What tells a screen whose vehicles have come to rest (and may be drawn as a menu) from one where
// something moves.
TEST(Sleep, TheWorldCountsAsMovingUntilEveryBodyHasComeToRest) {
    PhysicsScene s;
    s.groundLine({{-10, 0}, {10, 0}});
    // The ground line has no rigid body and must not count as moving.
    EXPECT_FALSE(s.world().hasAwakeDynamicBodies());
    RigidBody* rb = s.box({0, 2}, {1, 1}, "Box", true)->get<RigidBody>();
    s.step();
    EXPECT_TRUE(s.world().hasAwakeDynamicBodies());
    // The box drops 1.5 units in about 0.55 s, and Box2D wants half a second of stillness before
    // sleep; 250 steps give 5 s.
    s.step(250);  // falls, lands and lies still long enough for Box2D to put it to sleep
    EXPECT_FALSE(rb->isAwake());
    EXPECT_FALSE(s.world().hasAwakeDynamicBodies());
    rb->addForce({5, 0});
    // Checked without a step in between: the force itself wakes the body.
    EXPECT_TRUE(s.world().hasAwakeDynamicBodies());
}

TEST(Kinematic, IgnoresGravityUntilSwitchedBackToDynamic) {
    PhysicsScene s;
    RigidBody* rb = s.ball({0, 10})->get<RigidBody>();
    rb->setKinematic(true);
    s.step(20);
    EXPECT_EQ(rb->position().y, 10);
    rb->setKinematic(false);
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    s.step(20);
    EXPECT_LT(rb->position().y, 10);
    EXPECT_NEAR(rb->mass(), 1, 1e-6f);  // the chosen mass survives the switch
    // Box2D recomputes mass from the fixtures when the body type changes, which would give about
    // 0.79 for this circle, so the chosen mass has to be applied again after the switch.
    EXPECT_NEAR(rb->body()->GetMass(), 1, 1e-6f);
}

TEST(BrokenNumbers, AreIgnoredAndTheSimulationGoesOn) {
    auto previous = setLogSink([](const std::string&) {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PhysicsScene s;
    RigidBody* rb = s.ball({0, 10})->get<RigidBody>();
    rb->addForce({nan, 0});
    rb->setVelocity({inf, 0});
    rb->setAngularVelocity(nan);
    rb->setPosition({nan, nan});
    rb->setMass(-1);
    rb->setLinearDrag(nan);
    rb->object().setPosition({nan, 0, 0});  // a broken transform is not handed to Box2D
    // Steps while the object's transform still holds NaN, so the world meets the broken position
    // during a step.
    s.step(2);
    // A valid transform must be taken up again after the broken one, and the fall below 10 at the
    // end shows that gravity still acts on the body.
    rb->object().setPosition({0, 10, 0});
    s.step(2);
    setLogSink(previous);
    EXPECT_TRUE(std::isfinite(rb->position().x));
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_LT(rb->position().y, 10);
}

}  // namespace

namespace {

// A collider without a rigid body of its own uses the one on its parent and puts its shape on that
// Box2D body. Once detached it needs a body again and gets a static one at its world position.
// With gravity off the car stays at the origin, so that position is x = 1.
TEST(CompoundBody, AChildColliderMovesWithItsParentsBodyUntilTakenOff) {
    PhysicsScene s;
    s.world().setGravity({0, 0});
    SceneObject* car = s.scene.createObject("Car");
    auto* rb = car->add<RigidBody>();
    SceneObject* bumper = s.scene.createObject("Bumper", car);
    bumper->setLocalPosition({1, 0, 0});
    auto* box = bumper->add<BoxCollider>();
    EXPECT_EQ(box->attachedRigidBody(), rb);
    EXPECT_EQ(box->body(), rb->body());

    bumper->setParent(nullptr);
    s.step();
    EXPECT_EQ(box->attachedRigidBody(), nullptr);
    EXPECT_NE(box->body(), rb->body());
    EXPECT_EQ(box->body()->GetType(), b2_staticBody);
    EXPECT_NEAR(box->body()->GetPosition().x, 1, 1e-5f);

    // Attaching again must bring the collider back from its static body to the car's.
    bumper->setParent(car);
    s.step();
    EXPECT_EQ(box->attachedRigidBody(), rb);
}

}  // namespace
