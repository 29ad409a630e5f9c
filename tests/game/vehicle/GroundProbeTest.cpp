#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Layers.hpp"
#include "game/vehicle/StepProbe.hpp"
#include "game/vehicle/TrackFixture.hpp"
#include "physics/PhysicsWorld.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/RayCaster.hpp"

using game::FrontWheelRaycaster;
using game::RayCaster;

namespace {

// The Jeep hangs at `height` over the flat; after one step the probes have measured from where
// their objects were during that step, which the test probe sees too.
struct Measured {
    float rear = 0, front = 0;              // what the probes published
    float rearHeight = 0, frontHeight = 0;  // their objects' heights
};

class GroundProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(track.load());
        track.step();
        probe = track.vehicle()->add<vehicletest::StepProbe>();
        rear = track.vehicle()->getInChildren<RayCaster>();
        ASSERT_NE(rear, nullptr);
        front = &track.vehicle()->getInChildren<FrontWheelRaycaster>()->object();
    }
    Measured measureAt(engine::Vec2 where) {
        track.placeVehicle(where);
        Measured m;
        probe->onStep = [&] {
            m.rear = RayCaster::Distance;
            m.front = FrontWheelRaycaster::FrontWheelDistance;
            m.rearHeight = rear->object().position().y;
            m.frontHeight = front->position().y;
        };
        track.step();
        probe->onStep = nullptr;  // later steps must not write into this frame's `m`
        return m;
    }
    vehicletest::Track track;
    vehicletest::StepProbe* probe = nullptr;
    RayCaster* rear = nullptr;
    engine::SceneObject* front = nullptr;
};

TEST_F(GroundProbeTest, BothProbesMeasureTheirHeightOverTheGround) {
    Measured m = measureAt({1200, 8});
    EXPECT_NEAR(m.rear, m.rearHeight, 1e-4f);  // the flat lies at y = 0
    EXPECT_NEAR(m.front, m.frontHeight, 1e-4f);
}

TEST_F(GroundProbeTest, TheFrontProbeSeesOnlyDefaultWhateverTheRearSees) {
    struct Case {
        const char* layer;
        bool frontSeesIt;
    };
    const Case cases[] = {
        {"Water", false}, {"Vehicle", false}, {"TransparentFX", false}, {"Default", true}};
    // The rear probe looks at every layer but those of the vehicle's parts below it.
    rear->myLayerMask = static_cast<int>(~engine::Layers::mask({"Wheels", "Driver", "Body"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // A slab 3 units over the flat under the whole Jeep.
        engine::SceneObject* slab =
            track.addBlock("Untagged", engine::Layers::index(c.layer), {1200, 3}, {12, 0.2f});
        Measured m = measureAt({1200, 8});
        const float overSlab = m.rearHeight - 3.1f;
        EXPECT_NEAR(m.rear, overSlab, 1e-3f);
        EXPECT_NEAR(m.front, c.frontSeesIt ? m.frontHeight - 3.1f : m.frontHeight, 1e-3f);
        track.scene().destroy(slab);
        track.step();
    }
}

// Coins, the finish and the flip sensor are triggers on the probed layer; the vehicle passes
// through them, so neither probe may take one for the ground.
TEST_F(GroundProbeTest, TriggersUnderTheProbesAreNotGround) {
    const engine::Vec2 over{1200, 8};
    auto triggerSlab = [&] {
        engine::SceneObject* slab =
            track.addBlock("Untagged", engine::Layers::index("Default"), {over.x, 3}, {12, 0.2f});
        slab->get<engine::BoxCollider>()->setTrigger(true);
        return std::vector<engine::SceneObject*>{slab};
    };
    auto coinsUnderBothProbes = [&] {
        std::vector<engine::SceneObject*> coins;
        for (float x : {rear->object().position().x, front->position().x})
            coins.push_back(track.scene().instantiate("level/GoldCoin", {x, 3, 0}));
        return coins;
    };
    struct Case {
        const char* what;
        std::function<std::vector<engine::SceneObject*>()> place;
    };
    const Case cases[] = {{"a trigger slab", triggerSlab}, {"coins", coinsUnderBothProbes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        track.placeVehicle(over);
        std::vector<engine::SceneObject*> placed = c.place();
        for (engine::SceneObject* o : placed) ASSERT_NE(o, nullptr);
        Measured m = measureAt(over);
        EXPECT_NEAR(m.rear, m.rearHeight, 1e-3f);  // down to the flat at y = 0
        EXPECT_NEAR(m.front, m.frontHeight, 1e-3f);
        for (engine::SceneObject* o : placed) track.scene().destroy(o);
        track.step();
    }
}

TEST_F(GroundProbeTest, WithNothingBelowAProbeReadsItsWholeRay) {
    Measured m = measureAt({5000, 8});  // past the end of the track
    EXPECT_FLOAT_EQ(m.rear, RayCaster::MaxDistance);
    EXPECT_FLOAT_EQ(m.front, engine::PhysicsWorld::MaxRayLength);
    m = measureAt({1200, 100});  // the ground further down than the rear probe looks
    EXPECT_FLOAT_EQ(m.rear, RayCaster::MaxDistance);
    EXPECT_NEAR(m.front, m.frontHeight, 1e-3f);
}

}  // namespace
