#pragma once
// A rigid body: the object moves with Box2D's simulation. After each step the body writes its world
// position and rotation to its object; when anything else moved the object (a script, a moved
// parent) the body is teleported there before the next step, keeping its velocity.
//
// Scene fields: "bodyType" ("Dynamic" = default, "Kinematic", "Static"), "mass" (= 1; replaces the
// colliders' density-based mass unless "useAutoMass"), "useAutoMass" (= false), "linearDrag" (= 0),
// "angularDrag" (= 0.05), "gravityScale" (= 1), "fixedRotation" (= false), "continuous" (= false,
// Box2D's bullet mode against other moving bodies).
//
// Angles are degrees and angular velocities degrees per second, positive counter-clockwise.
// Box2D caps a body's motion per step at 2 units and 90 degrees (100 units/s and 4500 deg/s at
// 50 steps per second).
#include <string>

#include <box2d/box2d.h>

#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/Registry.hpp"

namespace engine {

class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode {
    Force = 0,    // acts during the next step only (Box2D clears forces after each step)
    Impulse = 1,  // changes the velocity at once
};

class RigidBody : public Component {
    TT_COMPONENT(RigidBody)
  public:
    void fields(FieldVisitor& v) override;

    // --- Placement ----------------------------------------------------------------------------
    Vec2 position() const;
    void setPosition(Vec2 p);     // teleports body and object, and wakes the body
    float rotation() const;       // degrees, not wrapped
    void setRotation(float deg);  // teleports body and object

    // --- Motion -------------------------------------------------------------------------------
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSecond);
    // Wakes the body. Force mode lasts one step; forces are in mass * units / s^2.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Box2D torque units (mass * units^2 / s^2, radians); wakes the body.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    // --- Properties ---------------------------------------------------------------------------
    float mass() const;
    void setMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);

    BodyType bodyType() const { return type_; }
    // Applied after the callbacks when called from one (Box2D aborts otherwise). A type change
    // ends the body's touches.
    void setBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    void setKinematic(bool kinematic) {
        setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }

    // --- Sleep --------------------------------------------------------------------------------
    // A sleeping body stops (Box2D zeroes its velocity) until a touch or a force wakes it.
    void sleep();
    void wakeUp();
    bool isAwake() const;
    bool isSleeping() const { return !isAwake(); }

    // The Box2D body; nullptr until the body exists (after creation).
    b2Body* body() const { return body_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Far past any real body (the heaviest chassis weighs 36, the most damped part 7.75): a wheel
    // of 3e38 passes "finite and positive" and its weight overflows in the first step.
    static constexpr float MaxMass = 1e5f;
    static constexpr float MaxDrag = 1e3f;
    static constexpr float MaxGravityScale = 1e3f;

  private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsWorld;
    b2Body* ensureBody();
    // Colliders changed: mass and inertia follow the chosen mass.
    void refreshMass();
    void checkSettings();
    void applyType();
    void placed();
    bool usable() const { return !dying_; }
    static bool parseType(const std::string& text, BodyType& out);

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::string typeText_ = "Dynamic";
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    bool continuous_ = false;
    bool dying_ = false;
};

}  // namespace engine
