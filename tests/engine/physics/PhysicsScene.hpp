#pragma once
// A small scene built in code, with helpers that place ground, balls and boxes, and a component
// that writes down the contact and trigger events its object hears.
#include <string>
#include <vector>

#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/EdgeCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"

namespace physicstest {

using namespace engine;

class ContactLog : public Component {
    TT_COMPONENT(ContactLog)
  public:
    void onCollisionEnter(const Collision& c) override { note("enter", c); }
    void onCollisionStay(const Collision& c) override { note("stay", c); }
    void onCollisionExit(const Collision& c) override { note("exit", c); }
    void onTriggerEnter(const Collision& c) override { note("trigger-enter", c); }
    void onTriggerStay(const Collision& c) override { note("trigger-stay", c); }
    void onTriggerExit(const Collision& c) override { note("trigger-exit", c); }

    // "enter:Ground" and so on: the kind of event and the partner's tag.
    std::vector<std::string> events;
    Collision last;
    // Runs inside each callback, for tests that act from one.
    std::function<void(const std::string& kind, const Collision&)> onEvent;

  private:
    void note(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + ":" + c.other->tag.str());
        last = c;
        if (onEvent) onEvent(kind, c);
    }
};

class PhysicsScene {
  public:
    static constexpr float Dt = 0.02f;

    PhysicsScene() { Time::reset(); }

    PhysicsWorld& world() { return scene.service<PhysicsWorld>(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world().step(Dt);
    }

    // A ground line through `points`, as given (the collider orders them itself).
    SceneObject* groundLine(std::vector<Vec2> points, const std::string& tag = "Ground") {
        SceneObject* o = scene.createObject("Ground");
        o->tag = tag;
        o->add<EdgeCollider>()->setPoints(std::move(points));
        return o;
    }
    SceneObject* ball(Vec2 at, float radius = 0.5f, const std::string& tag = "Ball") {
        SceneObject* o = scene.createObject(tag);
        o->tag = tag;
        o->setPosition({at.x, at.y, 0});
        o->add<RigidBody>();
        o->add<CircleCollider>()->setRadius(radius);
        return o;
    }
    SceneObject* box(Vec2 at, Vec2 size, const std::string& tag = "Box", bool dynamic = false) {
        SceneObject* o = scene.createObject(tag);
        o->tag = tag;
        o->setPosition({at.x, at.y, 0});
        if (dynamic) o->add<RigidBody>();
        o->add<BoxCollider>()->setSize(size);
        return o;
    }

    Scene scene{"PhysicsTest", nullptr};
};

}  // namespace physicstest
