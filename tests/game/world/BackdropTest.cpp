// Backdrop layers and the sun against a camera moved by hand, and the mesh layer helper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.hpp"
#include "game/level/LevelHarness.hpp"
#include "render/MeshRenderer.hpp"
#include "world/MeshAndLayes.hpp"
#include "world/SunFollow.hpp"
#include "world/parallexview.hpp"

using leveltest::LevelHarness;

namespace {

// A scene loaded from Flat.json whose camera the tests push about by hand. One frame runs before
// the camera is looked up by its tag.
struct BackdropRig {
    LevelHarness h;
    engine::SceneObject* camera = nullptr;

    BackdropRig() {
        EXPECT_TRUE(h.loadFixture("Flat.json"));
        h.frame();
        camera = h.tagged("MainCamera");
    }
    // The factor is set straight after the component is added, so it is in place before a test
    // calls runStarts.
    engine::SceneObject* layer(float factor, engine::Vec3 at) {
        engine::SceneObject* o = h.scene().createObject("Layer");
        o->setPosition(at);
        o->add<game::parallexview>()->ParallaxFactor = factor;
        return o;
    }
    // Moves the camera by `d` between frames (its own script stands still while the run waits).
    void moveCamera(engine::Vec3 d) {
        engine::Vec3 p = camera->position();
        camera->setPosition({p.x + d.x, p.y + d.y, p.z + d.z});
        // Only the scene's update runs here, not a whole frame, so a layer has to follow within
        // that one update.
        h.scene().update();
    }
};

TEST(BackdropTest, ALayerFollowsTheCamerasSidewaysMotionByItsFactor) {
    BackdropRig r;
    r.camera->get<engine::Behaviour>()->setEnabled(false);  // hold the follow script
    r.h.frame();  // held for a step, the camera is drawn where it is
    engine::SceneObject* withCamera = r.layer(1, {5, 3, 10});
    engine::SceneObject* slow = r.layer(4, {0, -2, 10});
    r.h.scene().runStarts();
    // The camera's own x is not assumed: a layer with factor 1 has to keep whatever distance it
    // starts with.
    float offset = withCamera->position().x - r.camera->position().x;
    r.moveCamera({8, 0, 0});
    // A layer moves by the camera's step divided by its factor: 8 / 4 takes it from 0 to 2, then
    // -3 / 4 brings it back to 1.25.
    EXPECT_NEAR(slow->position().x, 2, 1e-4);
    EXPECT_NEAR(withCamera->position().x - r.camera->position().x, offset, 1e-4);
    r.moveCamera({-3, 0, 0});
    EXPECT_NEAR(slow->position().x, 1.25f, 1e-4);
    r.moveCamera({0, 6, 0});
    EXPECT_NEAR(slow->position().x, 1.25f, 1e-4) << "rising does not move a layer";
    EXPECT_EQ(slow->position().y, -2);
    EXPECT_EQ(slow->position().z, 10);
}

TEST(BackdropTest, TheSunKeepsLevelWithTheCameraSideways) {
    BackdropRig r;
    engine::SceneObject* sun = r.h.scene().createObject("Sun");
    sun->setPosition({-20, 11, 10});
    sun->add<game::SunFollow>();
    r.camera->get<engine::Behaviour>()->setEnabled(false);  // hold the follow script
    r.camera->setPosition({42, 30, -10});
    r.h.frame();
    // Only x comes from the camera. The sun's own 11 and 10 stay, and its starting x of -20 is not
    // kept as an offset.
    EXPECT_EQ(sun->position(), engine::Vec3(42, 11, 10));
}

TEST(BackdropTest, AFactorOfZeroIsRefusedNamingFileObjectAndField) {
    LevelHarness h;
    std::vector<std::string> lines;
    auto old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    h.addFixture("F1", "ZeroParallax.json");
    EXPECT_FALSE(h.load("F1"));
    // The sink writes into the local `lines`, so the old one goes back before an ASSERT can leave
    // the test.
    engine::setLogSink(old);
    ASSERT_FALSE(lines.empty());
    for (const char* word : {"ZeroParallax.json", "Backdrop/Hills", "ParallaxFactor"})
        EXPECT_NE(lines.back().find(word), std::string::npos) << lines.back();
}

TEST(BackdropTest, AMeshJoinsTheTerrainsLayerAndQueue) {
    BackdropRig r;
    engine::SceneObject* o = r.h.scene().createObject("Strip");
    auto* mesh = o->add<engine::MeshRenderer>();
    // Starts at another value, so that 3000 below can only come from the helper.
    mesh->renderQueue = 2000;
    o->add<game::MeshAndLayes>();
    r.h.frame();
    EXPECT_EQ(mesh->sortingLayer, "Terrain");
    EXPECT_EQ(mesh->renderQueue, 3000);
}

}  // namespace
