#pragma once
// Base of the joints (wheel, hinge, fixed). A joint sits on an object with a RigidBody and holds
// the "connectedBody" (a RigidBody reference) to it; it is made as soon as both bodies exist.
//
// Scene fields: "connectedBody" ({"ref": ..., "component": "RigidBody"}), "anchor" (= [0,0], in
// this object's space), "connectedAnchor" (in the connected object's space; filled in from the
// anchor when "autoConfigureConnectedAnchor" (= true)), "enableCollision" (= false; whether the two
// bodies collide with each other).
#include <box2d/box2d.h>

#include "core/Component.hpp"
#include "core/Math.hpp"
#include "physics/JointMotor.hpp"

namespace engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
  public:
    void fields(FieldVisitor& v) override;

    RigidBody* connectedBody() const { return connectedBody_.get(); }
    // nullptr takes the joint away and both bodies move freely; another body joins that one.
    // Applied after the callbacks when called from one.
    void setConnectedBody(RigidBody* body);
    // The body on this joint's object.
    RigidBody* attachedRigidBody() const;
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    // The Box2D joint; nullptr while there is none.
    b2Joint* joint() const { return joint_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    // Where the joint goes, in Box2D's terms.
    struct Frame {
        b2Body* a;
        b2Body* b;
        b2Vec2 localAnchorA;
        b2Vec2 localAnchorB;
        float angleA;          // radians, world angle of this body
        float referenceAngle;  // radians, angle of the connected body relative to this one
        bool collideConnected;
    };
    virtual b2Joint* create(b2World& world, const Frame& frame) = 0;
    // One of the bodies' masses changed (springs depend on them).
    virtual void massesChanged() {}
    // The joint is made again, e.g. for a new axis (after the callbacks when in one).
    void remake();
    void complain(const std::string& what) const;

    // Limits of the numbers a joint reads from a file: vehicles use anchors of a few units,
    // motors of a few thousand degrees per second and newton metres, springs of a few Hz.
    static constexpr float MaxAnchor = 1e4f;
    static constexpr float MaxMotorSpeed = 1e6f;
    static constexpr float MaxMotorTorque = 1e7f;
    static constexpr float MaxSpringFrequency = 1e3f;
    static constexpr float MaxDampingRatio = 1e3f;
    static constexpr float MaxAngle = 1e5f;
    // Refuse (ContentError naming the field) what a file gave beyond them.
    void checkMotor(const JointMotor& motor) const;
    void checkSpring(const char* group, float frequency, float dampingRatio) const;

  private:
    friend class PhysicsWorld;
    void tryCreate();
    void destroyJoint();
    void bodyGone(RigidBody* body);

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    Ref<RigidBody> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;
    bool complained_ = false;
};

}  // namespace engine
