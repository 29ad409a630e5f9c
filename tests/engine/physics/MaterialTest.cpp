// Shared materials by name, changed at run time as the ice pieces do with a wheel that touches
// them: the new friction must reach the touch that is already there.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsScene.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "platform/Log.hpp"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

struct SlideCase {
    const char* material;  // given to the sliding box half way
    float speedLeft;       // of the starting 4 units per second, a second later
};

class Slide : public ::testing::TestWithParam<SlideCase> {
  protected:
    void SetUp() override {
        PhysicsMaterial::define({"TestGrip", 1.0f, 0});
        PhysicsMaterial::define({"TestIce", 0.0f, 0});
    }
};

TEST_P(Slide, AMaterialGivenDuringATouchChangesItsFriction) {
    PhysicsScene s;
    s.box({0, -0.5f}, {100, 1}, "Ground")->get<BoxCollider>()->setMaterial("TestGrip");
    SceneObject* crate = s.box({0, 0.5f}, {1, 1}, "Crate", true);
    auto* box = crate->get<BoxCollider>();
    box->setMaterial("TestGrip");
    s.step(5);  // resting on the ground
    crate->get<RigidBody>()->setVelocity({4, 0});
    s.step();
    box->setMaterial(GetParam().material);
    s.step(50);
    EXPECT_NEAR(crate->get<RigidBody>()->velocity().x, GetParam().speedLeft, 0.05f)
        << GetParam().material;
    EXPECT_EQ(box->fixtures()[0]->GetFriction(), box->sharedMaterial().friction);
}

INSTANTIATE_TEST_SUITE_P(Materials, Slide,
                         // The one step on grip before the change costs mu g dt = 0.196.
                         ::testing::Values(SlideCase{"TestGrip", 0},
                                           SlideCase{"TestIce", 4 - 9.81f * 0.02f}));

TEST(Materials, AnUnknownNameFallsBackToTheDefaultWithALogLine) {
    std::vector<std::string> lines;
    auto previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    PhysicsScene s;
    auto* box = s.box({0, 0}, {1, 1})->get<BoxCollider>();
    box->setMaterial("NoSuchMaterial");
    setLogSink(previous);
    EXPECT_EQ(box->fixtures()[0]->GetFriction(), PhysicsMaterial().friction);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("NoSuchMaterial"), std::string::npos);
}

}  // namespace
