#include "physics/Joint.hpp"

#include <cmath>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "physics/ShapeGeometry.hpp"
#include "platform/Log.hpp"

namespace engine {

namespace {
// A world point in the frame of a body that sits at its object's position and z angle.
b2Vec2 toBodyLocal(const SceneObject& o, Vec2 world) {
    Vec2 d = world - o.position().xy();
    float a = o.eulerZ() * Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}
}  // namespace

void Joint::fields(FieldVisitor& v) {
    v("connectedBody", connectedBody_);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
    v("enableCollision", enableCollision_);
}

RigidBody* Joint::attachedRigidBody() const {
    return object().get<RigidBody>();
}

void Joint::awake() {
    world_ = &scene().service<PhysicsWorld>();
    world_->addJoint(this);
}

void Joint::onEnable() {
    if (world_) world_->whenUnlocked([this] { tryCreate(); });
}

void Joint::onDisable() {
    if (world_) world_->whenUnlocked([this] { destroyJoint(); });
}

void Joint::onDestroy() {
    if (!world_) return;
    destroyJoint();
    world_->removeJoint(this);
    world_ = nullptr;
}

void Joint::setConnectedBody(RigidBody* body) {
    if (body == connectedBody_) return;
    connectedBody_ = body;
    remake();
}

void Joint::setAnchor(Vec2 anchor) {
    if (!geometry::isFinite(anchor)) return complain("ignored non-finite anchor");
    anchor_ = anchor;
    remake();
}

void Joint::setConnectedAnchor(Vec2 anchor) {
    if (!geometry::isFinite(anchor)) return complain("ignored non-finite anchor");
    connectedAnchor_ = anchor;
    autoConfigureConnectedAnchor_ = false;
    remake();
}

void Joint::remake() {
    if (!world_) return;
    world_->whenUnlocked([this] {
        destroyJoint();
        tryCreate();
    });
}

void Joint::complain(const std::string& what) const {
    log(std::string(typeName()) + " on '" + object().path() + "': " + what);
}

void Joint::tryCreate() {
    if (joint_ || !world_ || !connectedBody_ || !isActiveAndEnabled()) return;
    RigidBody* own = attachedRigidBody();
    if (!own || own == connectedBody_) {
        if (!complained_)
            complain(own ? "connected to its own body; no joint made"
                         : "needs a RigidBody on the same object; no joint made");
        complained_ = true;
        return;
    }
    b2Body* a = own->ensureBody();
    b2Body* b = connectedBody_->ensureBody();
    if (!a || !b) return;
    const SceneObject& oa = own->object();
    const SceneObject& ob = connectedBody_->object();
    Vec2 worldAnchor = object().transformPoint(anchor_).xy();
    if (autoConfigureConnectedAnchor_) {
        connectedAnchor_ = ob.inverseTransformPoint(worldAnchor).xy();
    } else {
        worldAnchor = ob.transformPoint(connectedAnchor_).xy();
    }
    Frame f;
    f.a = a;
    f.b = b;
    f.localAnchorA = toBodyLocal(oa, object().transformPoint(anchor_).xy());
    f.localAnchorB = toBodyLocal(ob, worldAnchor);
    f.angleA = oa.eulerZ() * Deg2Rad;
    f.referenceAngle = std::remainder(ob.eulerZ() * Deg2Rad - f.angleA, 2 * Pi);
    f.collideConnected = enableCollision_;
    joint_ = create(world_->box2d(), f);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void Joint::destroyJoint() {
    if (!joint_) return;
    b2Joint* j = joint_;
    joint_ = nullptr;
    world_->box2d().DestroyJoint(j);
}

void Joint::bodyGone(RigidBody* body) {
    if (joint_ && body->body() &&
        (joint_->GetBodyA() == body->body() || joint_->GetBodyB() == body->body()))
        destroyJoint();
    if (connectedBody_ == body) connectedBody_.reset();
}

}  // namespace engine
