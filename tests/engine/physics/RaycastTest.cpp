// Ray casts as the ground probes use them: the closest hit on a layer in the mask, and a miss that
// still reports the ray's end so the probe always writes a number.
#include <gtest/gtest.h>

#include <limits>

#include "core/Layers.hpp"
#include "engine/physics/PhysicsScene.hpp"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

// Casts rays down through a stack of shapes at x = 0 and checks which one answers. From y = 10 the
// roof is 4.5 away, the water trigger 7.5 and the ground 10, so the distance alone tells which
// shape was hit. The tests vary the mask, the trigger setting, the direction and the length, and
// some feed in numbers that leave no usable ray.
class Probe : public ::testing::Test {
  protected:
    void SetUp() override {
        ground = s.groundLine({{-50, 0}, {50, 0}});            // layer Default
        SceneObject* roof = s.box({0, 5}, {4, 1}, "Vehicle");  // top at 5.5, bottom at 4.5
        roof->layer = Layers::index("Vehicle");
        SceneObject* water = s.box({0, 2}, {4, 1}, "Water");  // a trigger, top at 2.5
        water->layer = 4;
        water->get<BoxCollider>()->setTrigger(true);
    }
    PhysicsScene s;
    SceneObject* ground = nullptr;
};

struct RayCase {
    const char* what;
    unsigned mask;
    bool hit;
    // On a miss this is the full length of the ray.
    float distance;
};

class ProbeMask : public Probe, public ::testing::WithParamInterface<RayCase> {};

TEST_P(ProbeMask, SeesOnlyTheLayersInTheMask) {
    RaycastHit r = s.world().raycast({0, 10}, {0, -1}, 66, GetParam().mask);
    EXPECT_EQ(r.hit, GetParam().hit) << GetParam().what;
    EXPECT_NEAR(r.distance, GetParam().distance, 1e-3f) << GetParam().what;
    // Holds for a miss too: the ray of 66 ends at 10 - 66 = -56.
    EXPECT_NEAR(r.point.y, 10 - GetParam().distance, 1e-3f) << GetParam().what;
    if (r.hit) {
        EXPECT_NEAR(r.normal.y, 1, 1e-4f);
    }
}

// The first row passes through roof and water because neither layer is in its mask. The second has
// both roof and ground in its mask, and the nearer one at 4.5 must win over 10.
INSTANTIATE_TEST_SUITE_P(
    Masks, ProbeMask,
    ::testing::Values(RayCase{"Default only", Layers::mask({"Default"}), true, 10},
                      RayCase{"Vehicle first", Layers::mask({"Default", "Vehicle"}), true, 4.5f},
                      RayCase{"triggers count", 1u << 4, true, 7.5f},
                      RayCase{"nothing: the ray's end", Layers::mask({"UI"}), false, 66}));

// The ground stops at x = 50, so a ray at x = 100 has nothing below it. An infinite length has to
// be cut to a finite one, or the end point could not be computed.
TEST_F(Probe, AMissOfAnEndlessRayEndsAtTheLongestRay) {
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit r = s.world().raycast({100, 10}, {0, -1}, inf, Layers::mask({"Default"}));
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(r.distance, PhysicsWorld::MaxRayLength);
    EXPECT_NEAR(r.point.y, 10 - PhysicsWorld::MaxRayLength, 1e-2f);
    EXPECT_EQ(r.object, nullptr);
}

TEST_F(Probe, TriggersCanBeLeftOutOfQueries) {
    s.world().setQueriesHitTriggers(false);
    // The mask holds the water's layer and the ground's. The water is nearer, so getting the
    // ground shows that the trigger was skipped and did not block the ray.
    RaycastHit r = s.world().raycast({0, 10}, {0, -1}, 66, (1u << 4) | 1u);
    EXPECT_EQ(r.object, ground);
}

TEST_F(Probe, ZeroLengthAndBrokenRaysReportTheOriginWithoutAborting) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With a usable direction and length of 10 these rays would meet the roof at 4.5, so a miss
    // with distance 0 means the input was refused.
    for (auto [dir, len] : {std::pair{Vec2{0, 0}, 10.0f}, std::pair{Vec2{0, -1}, 0.0f},
                            std::pair{Vec2{nan, -1}, 10.0f}, std::pair{Vec2{0, -1}, nan}}) {
        RaycastHit r = s.world().raycast({0, 10}, dir, len);
        EXPECT_FALSE(r.hit);
        EXPECT_EQ(r.distance, 0);
        EXPECT_EQ(r.point, (Vec2{0, 10}));
    }
    // The point is not compared here, since NaN is unequal even to itself.
    RaycastHit r = s.world().raycast({nan, nan}, {0, -1}, 10);
    EXPECT_FALSE(r.hit);
}

// Neighbouring floats near 2e11 are 16384 apart, and near 3e11 they are 32768 apart, so adding or
// subtracting 10 changes nothing.
TEST_F(Probe, ARayTooShortForAFloatFarOutHitsNothingWithoutAborting) {
    // A probe 2e11 units out: origin + 10 rounds back to the origin, a ray without length.
    for (auto [origin, dir] :
         {std::pair{Vec2{0, 2e11f}, Vec2{0, -1}}, std::pair{Vec2{0, -2e11f}, Vec2{0, -1}},
          std::pair{Vec2{3e11f, 0}, Vec2{1, 0}}}) {
        RaycastHit r = s.world().raycast(origin, dir, 10);
        EXPECT_FALSE(r.hit);
        EXPECT_EQ(r.object, nullptr);
    }
}

TEST_F(Probe, TheIgnoreRaycastLayerIsLeftOutUnlessAsked) {
    SceneObject* shade = s.box({0, 8}, {4, 1}, "Shade");
    shade->layer = Layers::index("Ignore Raycast");
    // No mask is given, so the default one applies. The shade's top at 8.5 would have answered at
    // 1.5.
    EXPECT_NEAR(s.world().raycast({0, 10}, {0, -1}, 66).distance, 4.5f, 1e-3f);  // the roof
    EXPECT_EQ(s.world().raycast({0, 10}, {0, -1}, 66, PhysicsWorld::AllLayers).object, shade);
}

// The direction is normalised first. If distance were counted in multiples of the vector, the
// ground would come back as 10 / 25 = 0.4.
TEST_F(Probe, ADirectionOfAnyLengthCastsTheGivenDistance) {
    RaycastHit r = s.world().raycast({0, 10}, {0, -25}, 66, Layers::mask({"Default"}));
    EXPECT_NEAR(r.distance, 10, 1e-3f);
}

}  // namespace
