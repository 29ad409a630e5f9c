#include <gtest/gtest.h>

#include "game/vehicle/StepProbe.hpp"
#include "game/vehicle/TrackFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "vehicle/Rb_Performance.hpp"

namespace {

class Rb_PerformanceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(track.load()); }
    engine::RigidBody* crate(engine::Vec2 at) {
        engine::SceneObject* o = track.scene().createObject("Crate");
        o->setPosition({at.x, at.y, 0});
        auto* rb = o->add<engine::RigidBody>();
        o->add<engine::BoxCollider>()->setSize({0.5f, 0.5f});
        o->add<game::Rb_Performance>();
        return rb;
    }
    vehicletest::Track track;
};

TEST_F(Rb_PerformanceTest, ABodyLyingStillSleepsAtItsFirstStep) {
    engine::RigidBody* rb = crate({1500, 0.25f});  // resting on the flat
    track.step();
    EXPECT_TRUE(rb->isSleeping());
}

TEST_F(Rb_PerformanceTest, AWokenBodyStaysAwakeWhileItMovesAndSleepsWhenItStops) {
    engine::RigidBody* rb = crate({1500, 0.25f});
    track.step();
    ASSERT_TRUE(rb->isSleeping());
    // Knocked up into the air by a script running after it in the step, as a hit in the physics
    // step would: it has moved by the next step.
    auto* knock = rb->object().add<vehicletest::StepProbe>();
    knock->onStep = [&] {
        rb->addForce({0, 11}, engine::ForceMode::Impulse);
        knock->onStep = nullptr;
    };
    track.step();
    // Up and down again takes 2 * 11 / 20 s (the game's gravity), about 55 steps.
    int awake = 0;
    float highest = 0;
    while (awake < 200 && rb->isAwake()) {
        track.step();
        highest = std::max(highest, rb->position().y);
        ++awake;
    }
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_GT(highest, 1.5f);
    // Asleep within a few steps of landing, long before the physics engine's own half second.
    EXPECT_GE(awake, 52);
    EXPECT_LT(awake, 69);
    EXPECT_NEAR(rb->position().y, 0.25f, 0.02f);
}

TEST_F(Rb_PerformanceTest, ASleepingBodyIsNeverWokenByIt) {
    engine::RigidBody* rb = crate({1540, 10});  // still, in the air: asleep at once, and stays
    track.step(20);
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_FLOAT_EQ(rb->position().y, 10);
}

}  // namespace
