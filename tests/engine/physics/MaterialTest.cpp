// Shared materials by name, changed at run time as the ice pieces do with a wheel that touches
// them: the new friction must reach the touch that is already there.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Content.hpp"
#include "core/Log.hpp"
#include "engine/LogCapture.hpp"
#include "engine/ScratchContent.hpp"
#include "engine/physics/PhysicsScene.hpp"
#include "physics/PhysicsMaterial.hpp"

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

// Box2D mixes frictions as sqrt(a * b): a negative or huge one made every touch NaN and a level
// took a minute for 300 frames. A material with a value out of range is left out with a line
// naming the file, the material and the field; its colliders take the default, the others load.
TEST(Materials, AValueOutOfRangeLeavesThatMaterialOutNamingFileMaterialAndField) {
    struct Case {
        const char* material;  // the entry of "Bad"
        const char* field;     // named in the line
    };
    for (const Case& c : {Case{R"({"friction": -1})", "friction"},
                          {R"({"friction": 1e30})", "friction"},
                          {R"({"friction": 1e39})", "friction"},
                          {R"({"friction": "high"})", "friction"},
                          {R"({"bounciness": -0.5})", "bounciness"},
                          {R"({"bounciness": 3})", "bounciness"},
                          {R"({"friction": 0.5, "bounciness": 1e20})", "bounciness"},
                          {R"([0.5, 0])", "Bad"}}) {
        SCOPED_TRACE(c.material);
        enginetest::ScratchContent folder(
            {{"physics/materials.json", std::string(R"({"materials": {"Bad": )") + c.material +
                                            R"(, "Grip": {"friction": 2}}})"}});
        Content content(folder.root());
        Content* before = Content::current();
        Content::setCurrent(&content);
        PhysicsMaterial::reload();
        enginetest::LogCapture log;
        const PhysicsMaterial& bad = PhysicsMaterial::find("Bad");
        EXPECT_EQ(bad.friction, PhysicsMaterial().friction);
        EXPECT_EQ(bad.bounciness, PhysicsMaterial().bounciness);
        EXPECT_EQ(PhysicsMaterial::find("Grip").friction, 2);
        Content::setCurrent(before);
        PhysicsMaterial::reload();
        ASSERT_FALSE(log.lines.empty());
        for (const char* word : {"materials.json", "'Bad'", c.field})
            EXPECT_NE(log.lines[0].find(word), std::string::npos) << log.lines[0];
    }
}

}  // namespace
