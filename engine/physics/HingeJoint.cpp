/*
 * Keeps the hinge's settings in degrees and hands them to a Box2D revolute joint in radians. Each
 * setter stores its value and, if the joint exists, changes it in place, so the joint is not
 * remade and its angle keeps its zero. Without a joint the stored values wait for create.
 */
#include "physics/HingeJoint.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

b2Joint* HingeJoint::create(b2World& world, const Frame& f) {
    b2RevoluteJointDef def;
    def.bodyA = f.a;
    def.bodyB = f.b;
    def.localAnchorA = f.localAnchorA;
    def.localAnchorB = f.localAnchorB;
    def.referenceAngle = f.referenceAngle;
    def.enableLimit = useLimits_;
    // Scene fields can hold the limits in either order: 90 and -45 give a range from -45 to 90
    // degrees.
    def.lowerAngle = std::min(lowerAngle_, upperAngle_) * Deg2Rad;
    def.upperAngle = std::max(lowerAngle_, upperAngle_) * Deg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Deg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
    def.collideConnected = f.collideConnected;
    return world.CreateJoint(&def);
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    if (auto* h = hinge()) h->EnableLimit(on);
}

void HingeJoint::setLimits(float lowerDeg, float upperDeg) {
    // A rejected call leaves both old limits in force.
    if (!std::isfinite(lowerDeg) || !std::isfinite(upperDeg))
        return complain("ignored non-finite limits");
    lowerAngle_ = std::min(lowerDeg, upperDeg);
    upperAngle_ = std::max(lowerDeg, upperDeg);
    if (auto* h = hinge()) h->SetLimits(lowerAngle_ * Deg2Rad, upperAngle_ * Deg2Rad);
}

void HingeJoint::setUseMotor(bool on) {
    useMotor_ = on;
    if (auto* h = hinge()) h->EnableMotor(on);
}

void HingeJoint::setMotor(const JointMotor& motor) {
    if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque))
        return complain("ignored non-finite motor");
    motor_ = motor;
    if (auto* h = hinge()) {
        h->SetMotorSpeed(motor_.motorSpeed * Deg2Rad);
        // A negative torque counts as 0 for Box2D, while motor_ keeps the value as given.
        h->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
    }
}

// Reads 0 while no joint exists, the same as an unturned hinge.
float HingeJoint::jointAngle() const {
    return hinge() ? hinge()->GetJointAngle() * Rad2Deg : 0.0f;
}

}  // namespace engine
