#pragma once
// A hinge: the connected body turns about the anchor, optionally within angle limits and driven by
// a motor.
//
// Scene fields, besides those of Joint: "useLimits" (= false), "lowerAngle", "upperAngle" (degrees,
// the connected body's turn relative to this body since the joint was made, counter-clockwise),
// "useMotor" (= false), "motor" ({"motorSpeed": deg/s, "maxMotorTorque"}).
#include "core/FieldLimits.hpp"
#include "core/Registry.hpp"
#include "physics/Joint.hpp"
#include "physics/JointMotor.hpp"

namespace engine {

class HingeJoint : public Joint {
    TT_COMPONENT(HingeJoint)
  public:
    void fields(FieldVisitor& v) override {
        Joint::fields(v);
        v("useLimits", useLimits_);
        v("lowerAngle", lowerAngle_);
        v("upperAngle", upperAngle_);
        v("useMotor", useMotor_);
        v("motor", motor_);
        checkMotor(motor_);
        requireWithin("HingeJoint.lowerAngle", lowerAngle_, -MaxAngle, MaxAngle);
        requireWithin("HingeJoint.upperAngle", upperAngle_, -MaxAngle, MaxAngle);
    }

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    // Limits in degrees; given the wrong way round they are swapped.
    void setLimits(float lowerDeg, float upperDeg);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    const JointMotor& motor() const { return motor_; }
    void setMotor(const JointMotor& motor);

    // The connected body's turn relative to this body since the joint was made, degrees.
    float jointAngle() const;

  protected:
    b2Joint* create(b2World& world, const Frame& frame) override;

  private:
    b2RevoluteJoint* hinge() const { return static_cast<b2RevoluteJoint*>(joint()); }

    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 359;
    bool useMotor_ = false;
    JointMotor motor_;
};

}  // namespace engine
