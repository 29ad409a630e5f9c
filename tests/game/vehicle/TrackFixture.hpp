#pragma once
// The fixture track driven headless through the real physics: the game's content folder, a store in
// a temporary folder, the physics system, and the "TestTrack" scene with its Jeep.
#include <memory>
#include <string>

#include "GameModule.hpp"
#include "app/GraphicsModule.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "game/app/GameProcess.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"

namespace vehicletest {

class Track {
  public:
    Track() : store_(engine::Store::open(dir_.str())), content_(contentRoot()), engine_(content_) {
        engine::Time::reset();
        game::resetRaceSignals();
        engine::Store::setCurrent(store_.get());
        auto& registry = engine::Registry::instance();
        engine::registerPhysics(registry);
        engine::registerGraphics(registry);  // the track and the vehicles carry pictures
        engine::registerAudio(registry);     // and sounds, played to no device
        engine::AudioDevice::open(engine::AudioDevice::Mode::Silent);
        game::registerGame();
        engine_.addSystem(engine::makePhysicsSystem());
    }
    // Leaves no run state behind for the tests that follow.
    ~Track() {
        engine::Store::setCurrent(nullptr);
        game::resetRaceSignals();
        engine::Time::reset();
    }
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    static std::string contentRoot() { return std::string(TT_SOURCE_DIR) + "/content"; }

    engine::Store& store() { return *store_; }
    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return *engine_.scene(); }

    bool load() { return engine_.loadSceneNow("TestTrack"); }
    // One frame of one physics step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.frame(engine::Time::fixedDeltaTime);
    }

    // The vehicle root: the parent of the object tagged "BackWheel".
    engine::SceneObject* vehicle() const {
        engine::SceneObject* wheel = engine_.scene()->findWithTag("BackWheel");
        return wheel ? wheel->parent() : nullptr;
    }
    engine::RigidBody* chassis() const {
        engine::SceneObject* v = vehicle();
        return v ? v->get<engine::RigidBody>() : nullptr;
    }
    engine::RigidBody* body(const std::string& tag) const {
        engine::SceneObject* o = engine_.scene()->findWithTag(tag);
        return o ? o->get<engine::RigidBody>() : nullptr;
    }

    // Replaces the scene's Jeep by a copy of `templateName` at `position` (takes effect at once;
    // the old one is gone at the end of the next frame).
    engine::SceneObject* replaceVehicle(const std::string& templateName, engine::Vec3 position) {
        if (engine::SceneObject* old = vehicle()) {
            old->tag = "Untagged";
            for (engine::SceneObject* c : old->children()) c->tag = "Untagged";
            old->setActive(false);
            scene().destroy(old);
        }
        return scene().instantiate(templateName, position);
    }
    // A static block tagged `tag` on layer `layer` (centre, size), e.g. a ledge under one wheel.
    engine::SceneObject* addBlock(const std::string& tag, int layer, engine::Vec2 centre,
                                  engine::Vec2 size) {
        engine::SceneObject* o = scene().createObject("Block");
        o->tag = tag;
        o->layer = layer;
        o->setPosition({centre.x, centre.y, 0});
        o->add<engine::BoxCollider>()->setSize(size);
        return o;
    }
    // Wheel bodies of the vehicle, by the tag of their object.
    engine::RigidBody* wheel(const std::string& tag) const { return body(tag); }
    // Sets the whole vehicle moving at `v` (chassis and wheels), without spin.
    void setVelocity(engine::Vec2 v) {
        engine::SceneObject* root = vehicle();
        root->get<engine::RigidBody>()->setVelocity(v);
        for (engine::SceneObject* c : root->children())
            if (auto* rb = c->get<engine::RigidBody>()) rb->setVelocity(v);
    }

    // Moves the vehicle (wheels and all) to `position`, level and at rest.
    void placeVehicle(engine::Vec2 position) {
        engine::SceneObject* v = vehicle();
        v->setEulerZ(0);
        v->setPosition({position.x, position.y, 0});
        for (auto* rb : v->getAll<engine::RigidBody>()) rb->setVelocity({0, 0});
        for (engine::SceneObject* c : v->children())
            if (auto* rb = c->get<engine::RigidBody>()) {
                rb->setVelocity({0, 0});
                rb->setAngularVelocity(0);
            }
    }

  private:
    gametest::TempDir dir_;
    std::unique_ptr<engine::Store> store_;
    engine::Content content_;
    engine::Engine engine_;
};

}  // namespace vehicletest
