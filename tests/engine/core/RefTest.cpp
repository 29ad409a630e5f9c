// Handles to scene objects and components: what a script keeps across frames reads as null once
// its target is freed, where a raw pointer would read freed memory.
#include <gtest/gtest.h>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Ref.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "engine/core/Recorder.hpp"

using namespace engine;
using enginetest::Recorder;

namespace {

class RefTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::registerRecorder();
        Time::reset();
    }
    Scene scene{"RefTest", nullptr};
};

TEST_F(RefTest, AHandleReadsNullOnceItsObjectIsFreedAndNotBefore) {
    SceneObject* car = scene.createObject("Car");
    SceneObject* wheel = scene.createObject("Wheel", car);
    ObjectRef carRef = car, wheelRef = wheel;
    Ref<Recorder> part = wheel->add<Recorder>();
    Ref<Component> asComponent = part;
    EXPECT_EQ(carRef, car);
    EXPECT_EQ(carRef.get(), car);
    EXPECT_EQ(&*wheelRef, wheel);
    EXPECT_EQ(asComponent.get(), part.get());

    scene.destroy(car);
    // Until the end of the frame a destroyed object is still there, and says so.
    ASSERT_TRUE(carRef);
    EXPECT_FALSE(carRef->isDestroyed());
    scene.flushDestroyed();
    for (bool live : {bool(carRef), bool(wheelRef), bool(part), bool(asComponent)})
        EXPECT_FALSE(live);
    EXPECT_EQ(carRef, nullptr);
    EXPECT_EQ(part.get(), nullptr);
}

TEST_F(RefTest, AComponentHandleReadsNullOnceTheComponentAloneIsFreed) {
    SceneObject* o = scene.createObject("O");
    Ref<Recorder> r = o->add<Recorder>();
    ObjectRef keep = o;
    scene.destroy(r.get());
    scene.flushDestroyed();
    EXPECT_FALSE(r);
    EXPECT_EQ(keep, o);
    Ref<Recorder> copy = r;
    copy.reset();
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(Ref<Recorder>(), nullptr);
}

TEST_F(RefTest, SceneReferencesInFieldsAreHandles) {
    Content content(std::string(TT_FIXTURES_DIR) + "/content");
    Engine engine(content);
    ASSERT_TRUE(engine.loadSceneNow("Good"));
    Scene& s = *engine.scene();
    auto* finish = s.find("Finish")->get<Recorder>();
    ASSERT_EQ(finish->target, s.find("Canvas/WinPanel/Tick"));
    ASSERT_EQ(finish->peer, s.find("Spawn")->get<Recorder>());
    s.destroy(s.find("Canvas"));
    s.destroy(s.find("Spawn"));
    engine.frame(0.02f);
    EXPECT_FALSE(finish->target);
    EXPECT_FALSE(finish->peer);
}

}  // namespace
