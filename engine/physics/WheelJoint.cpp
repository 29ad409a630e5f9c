#include "physics/WheelJoint.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The spring needs both bodies' masses, so it is set once the joint knows its bodies. Without a
// spring the wheel would slide freely along the axis; it is held instead.
void setSpring(b2WheelJoint* w, const JointSuspension& s) {
    float k = 0, c = 0;
    bool spring = s.frequency > 0;
    if (spring) b2LinearStiffness(k, c, s.frequency, s.dampingRatio, w->GetBodyA(), w->GetBodyB());
    w->SetStiffness(k);
    w->SetDamping(c);
    w->SetLimits(0, 0);
    w->EnableLimit(!spring);
}
}  // namespace

b2Joint* WheelJoint::create(b2World& world, const Frame& f) {
    b2WheelJointDef def;
    def.bodyA = f.a;
    def.bodyB = f.b;
    def.localAnchorA = f.localAnchorA;
    def.localAnchorB = f.localAnchorB;
    float axis = suspension_.angle * Deg2Rad - f.angleA;
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    def.enableMotor = useMotor_;
    // Box2D's motor speed is the wheel's turn relative to the chassis, counter-clockwise positive,
    // the same sign as ours.
    def.motorSpeed = motor_.motorSpeed * Deg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
    def.collideConnected = f.collideConnected;
    b2Joint* j = world.CreateJoint(&def);
    setSpring(static_cast<b2WheelJoint*>(j), suspension_);
    return j;
}

void WheelJoint::applySpring() {
    if (b2WheelJoint* w = wheel()) setSpring(w, suspension_);
}

void WheelJoint::setMotor(const JointMotor& motor) {
    if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque))
        return complain("ignored non-finite motor");
    motor_ = motor;
    if (b2WheelJoint* w = wheel()) {
        w->SetMotorSpeed(motor_.motorSpeed * Deg2Rad);
        w->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
    }
}

void WheelJoint::setUseMotor(bool on) {
    useMotor_ = on;
    if (b2WheelJoint* w = wheel()) w->EnableMotor(on);
}

void WheelJoint::setSuspension(const JointSuspension& s) {
    if (!std::isfinite(s.frequency) || !std::isfinite(s.dampingRatio) || !std::isfinite(s.angle))
        return complain("ignored non-finite suspension");
    bool newAxis = s.angle != suspension_.angle;
    suspension_ = s;
    if (newAxis)
        remake();
    else
        applySpring();
}

float WheelJoint::jointTranslation() const {
    return wheel() ? wheel()->GetJointTranslation() : 0.0f;
}

}  // namespace engine
