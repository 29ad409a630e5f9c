/*
 * Keeps one Box2D joint in step with the component's settings and the two bodies it links.
 * Enabling, disabling and setting changes go through the world's whenUnlocked, and a change
 * destroys the joint and makes it anew. tryCreate works out anchors and angles from the objects'
 * current poses and leaves the concrete joint to the subclass's create.
 */
#include "physics/Joint.hpp"

#include <cmath>

#include "core/FieldLimits.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "physics/ShapeGeometry.hpp"

namespace engine {

namespace {
// A world point in the frame of a body that sits at its object's position and z angle.
b2Vec2 toBodyLocal(const SceneObject& o, Vec2 world) {
    // Undoes position and rotation but not scale, since Box2D bodies have none. For a body at
    // (1,0) turned 90 degrees, world point (1,2) gives d = (0,2) and the local point (2,0).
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
    // Anchors sit on the vehicle, a few units from its bodies; one 1e19 units away makes Box2D's
    // solver spin for minutes.
    requireWithin(std::string(typeName()) + ".anchor", anchor_, MaxAnchor);
    requireWithin(std::string(typeName()) + ".connectedAnchor", connectedAnchor_, MaxAnchor);
}

void Joint::checkMotor(const JointMotor& m) const {
    std::string type = typeName();
    requireWithin(type + ".motor.motorSpeed", m.motorSpeed, -MaxMotorSpeed, MaxMotorSpeed);
    requireWithin(type + ".motor.maxMotorTorque", m.maxMotorTorque, -MaxMotorTorque,
                  MaxMotorTorque);
}

void Joint::checkSpring(const char* group, float frequency, float dampingRatio) const {
    // The group goes straight before the field name, so a non-empty one must bring its own
    // trailing dot; "" gives "FixedJoint.frequency".
    std::string field = std::string(typeName()) + "." + group;
    requireWithin(field + "frequency", frequency, -MaxSpringFrequency, MaxSpringFrequency);
    requireWithin(field + "dampingRatio", dampingRatio, 0, MaxDampingRatio);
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
    // Done at once, because a queued call would keep a pointer to this component beyond its end.
    // It must come before world_ is cleared, which destroyJoint uses.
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

void Joint::remake() {
    if (!world_) return;
    // The new joint takes its reference angle from the bodies' current pose, not from the pose the
    // old one was made in. Without a connected body tryCreate returns early, so the joint is just
    // removed.
    world_->whenUnlocked([this] {
        destroyJoint();
        tryCreate();
    });
}

void Joint::complain(const std::string& what) const {
    log(std::string(typeName()) + " on '" + object().path() + "': " + what);
}

void Joint::tryCreate() {
    // Makes repeated calls harmless: an existing joint is kept, and a missing condition just
    // leaves the joint for a later call.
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
        // Overwrites the stored value with the connected object's point under our anchor, so both
        // anchors coincide when the joint is made.
        connectedAnchor_ = ob.inverseTransformPoint(worldAnchor).xy();
    } else {
        worldAnchor = ob.transformPoint(connectedAnchor_).xy();
    }
    Frame f;
    f.a = a;
    f.b = b;
    // Computed from anchor_ again, as worldAnchor may by now be the connected object's own point.
    f.localAnchorA = toBodyLocal(oa, object().transformPoint(anchor_).xy());
    f.localAnchorB = toBodyLocal(ob, worldAnchor);
    f.angleA = oa.eulerZ() * Deg2Rad;
    // Wrapped to the shorter turn: angles of 170 and -170 degrees differ by -340, which becomes
    // 20.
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
    // Box2D destroys a body's joints along with the body, so this has to run while body() is still
    // set, or joint_ would dangle. If the lost body is our own, connectedBody_ stays and the joint
    // can be made again later.
    if (joint_ && body->body() &&
        (joint_->GetBodyA() == body->body() || joint_->GetBodyB() == body->body()))
        destroyJoint();
    if (connectedBody_ == body) connectedBody_.reset();
}

}  // namespace engine
