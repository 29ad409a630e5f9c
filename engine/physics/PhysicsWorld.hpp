#pragma once
// The scene's physics world over Box2D 2.4: `scene.service<PhysicsWorld>()`.
//
// Units are world units, seconds and degrees at the surface (radians inside Box2D). Each step:
//   1. bodies whose objects were moved by anything but physics are teleported to them (only the
//      objects the scene lists as moved, and those below them, are looked at);
//   2. waiting changes are applied (colliders to attach, or to move to the body of their new
//      parents after a re-parenting, joints whose bodies now exist);
//   3. Box2D steps with the fixed step length;
//   4. moving bodies write their world position and rotation to their objects, parents first
//      (static bodies are never looked at: a level's thousands of coins cost nothing here);
//   5. contact and trigger events go to every component of both colliders' objects (also to
//      switched-off ones, so a script can switch itself on in response) and of the objects
//      carrying their rigid bodies. Events are per pair of colliders: enter when the first Box2D
//      contact between them touches, stay once in every later step while one touches (not while
//      both bodies sleep), exit when the last stops touching or a collider is switched off;
//   6. structural changes the callbacks asked for (body type, joint removal, fixtures) are applied.
// Kinematic and static bodies never touch each other (Box2D makes no contact without a dynamic
// body), also not through triggers. A collider that is destroyed takes its waiting events along:
// its partners hear no exit from it.
// Box2D aborts on structural changes inside a step, on zero-length rays and on chain points closer
// than its tolerance; this layer queues, guards and welds so that no script can bring the game
// down.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "core/Math.hpp"
#include "core/Scene.hpp"
#include "core/TransformStamp.hpp"
#include "physics/RaycastHit.hpp"

namespace engine {

class Collider;
class RigidBody;
class Joint;
class ContactTracker;
struct ContactEvent;

class PhysicsWorld : public SceneService {
  public:
    // An endless ray (infinity) is cast this far; a miss then reports this distance.
    static constexpr float MaxRayLength = 10000;
    static constexpr unsigned AllLayers = 0xffffffffu;
    // Every layer but "Ignore Raycast" (2), the mask a ray cast takes when given none.
    static constexpr unsigned DefaultRaycastLayers = ~(1u << 2);
    // No body moves further than this in one step, however fast it is pushed.
    static constexpr float MaxStepTravel = b2_maxTranslation;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }

    // --- Settings (starting values from content/physics/settings.json) -------------------------
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    // Whether ray casts see trigger colliders (= true).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    // The layer collision matrix: by default every layer collides with every layer.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    // --- Stepping -----------------------------------------------------------------------------
    // One fixed step of `dt` seconds with its callbacks; a non-positive or broken dt does nothing.
    void step(float dt);
    // Applies waiting changes: colliders to attach, joints whose bodies now exist. Each step does
    // this before Box2D's step; the physics system also calls it once a scene is built.
    void flush();
    long stepCount() const { return steps_; }
    // Whether anything moves under physics right now (a vehicle driven in a level): bodies at
    // rest, like a garage's display vehicles once they settle, are asleep, and a screen with
    // nothing else moving is paced as a menu.
    bool hasAwakeDynamicBodies() const;

    // --- Queries ------------------------------------------------------------------------------
    // Whether a ray cast sees trigger colliders: as the world's setting says, or never (a probe
    // looking for solid ground, which a coin or a finish line is not).
    enum class Triggers { AsSet, Ignored };
    // The closest collider along the ray on a layer in `layerMask`. An infinite or over-long
    // maxDistance is cast MaxRayLength far; a zero direction or distance casts nothing and
    // reports the origin. A ray that starts inside a collider does not hit that collider.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float maxDistance = MaxRayLength,
                       unsigned layerMask = DefaultRaycastLayers,
                       Triggers triggers = Triggers::AsSet);

    // --- Used by the physics components -------------------------------------------------------
    // Runs `change` now, or right after the callbacks when called from one.
    void whenUnlocked(std::function<void()> change);
    b2World& box2d() { return *world_; }
    // A body for a rigid body, or (rigidBody nullptr) the static body a solid collider sits on
    // alone.
    b2Body* createBody(b2BodyDef def, SceneObject& object, RigidBody* rigidBody,
                       Collider* owner = nullptr);
    // The static body that triggers without a rigid body share in the square of the world around
    // `at` (RegionSize units a side). Box2D walks every body several times a step, so a long
    // level's coins each on a body of their own would cost in every step.
    b2Body* regionBody(Vec2 at);
    // A collider that took regionBody() leaves it; the last one to leave frees it, so a track
    // built and dropped as it is driven (the endless drive) keeps no empty bodies behind it.
    void releaseRegionBody(b2Body* body);
    static constexpr float RegionSize = 1000;
    // A trigger on a region body is made again where its object is once that moved.
    void watchStatic(Collider* c);
    void unwatchStatic(Collider* c);
    void destroyBody(b2Body* body);
    // The body was placed by its owner (created, teleported): physics and transform agree now.
    void bodyPlaced(b2Body* body);
    // The body's type changed: it may move under physics now, or no longer.
    void bodyTypeChanged() { movingDirty_ = true; }

    void addCollider(Collider* c);
    void removeCollider(Collider* c);  // drops its waiting events; partners get their exits
    void requestAttach(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void addJoint(Joint* j);
    void removeJoint(Joint* j);
    // Masses of a body changed: joints on it recompute their springs.
    void massChanged(RigidBody* rb);
    // The rigid body goes away: joints let go of it.
    void rigidBodyGone(RigidBody* rb);

  private:
    struct BodyLink {
        b2Body* body;
        SceneObject* object;
        RigidBody* rigidBody;
        Collider* owner;  // of a collider's own static body, or a trigger on a region body
        TransformStamp stamp;
        int depth = 0;
        bool onRegion = false;
    };
    class Listener;

    static BodyLink* linkOf(b2Body* body);
    void forgetLink(BodyLink* link);
    void loadSettings(Vec2& gravity);
    void jointLost(Joint* j);
    void fixtureLost(Collider* c, b2Fixture* f);
    void teleportMovedBodies();
    void teleportIfMoved(BodyLink& l);
    void writeMovedBodies();
    void deliverEvents();
    void deliver(const ContactEvent& e, bool sideA);
    void runDeferred();

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker> tracker_;
    std::unique_ptr<Listener> listener_;
    std::vector<BodyLink*> links_;  // owned
    std::unordered_map<const SceneObject*, std::vector<BodyLink*>> linksOf_;
    std::unordered_map<const Collider*, BodyLink*> staticLinks_;  // owned
    std::unordered_map<std::int64_t, b2Body*> regions_;
    std::unordered_map<b2Body*, int> regionUsers_;  // colliders on each region body
    std::vector<BodyLink*> moving_;  // links of bodies that are not static, parents first
    bool movingDirty_ = true;
    std::vector<SceneObject*> moved_;
    std::vector<const SceneObject*> walk_;
    std::vector<BodyLink*> linksHere_;
    std::uint64_t reparentChecked_ = ~std::uint64_t(0);  // the hierarchy version last checked
    std::vector<Collider*> colliders_;
    std::vector<Collider*> toAttach_;
    std::vector<Joint*> joints_;
    std::vector<std::function<void()>> deferred_;
    std::vector<ContactEvent> deliveryBuffer_;
    std::array<unsigned, 32> layerMatrix_;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    bool queriesHitTriggers_ = true;
    bool delivering_ = false;
    bool flushing_ = false;
    long steps_ = 0;
};

}  // namespace engine
