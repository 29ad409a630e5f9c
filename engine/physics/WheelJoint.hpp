#pragma once
// A wheel joint: the connected body (the wheel) turns freely about the anchor and slides along the
// suspension axis on a spring; a motor can drive its turning relative to this body (the chassis).
//
// Scene fields, besides those of Joint: "motor" ({"motorSpeed": deg/s, "maxMotorTorque"}),
// "useMotor" (= false), "suspension" ({"dampingRatio", "frequency" Hz, "angle" deg, 90 =
// vertical}).
//
// Motor speed is in degrees per second, positive counter-clockwise: a negative speed turns the
// wheel clockwise and drives the vehicle towards +x. Box2D caps a body's turn per step at 90
// degrees (4500 deg/s at 50 steps per second), so faster motor speeds act as that cap.
#include "core/FieldLimits.hpp"
#include "core/Registry.hpp"
#include "physics/Joint.hpp"
#include "physics/JointMotor.hpp"
#include "physics/JointSuspension.hpp"

namespace engine {

class WheelJoint : public Joint {
    TT_COMPONENT(WheelJoint)
  public:
    void fields(FieldVisitor& v) override {
        Joint::fields(v);
        v("motor", motor_);
        v("useMotor", useMotor_);
        v("suspension", suspension_);
        checkMotor(motor_);
        checkSpring("suspension.", suspension_.frequency, suspension_.dampingRatio);
        // A non-finite axis turns every body on the joint to NaN.
        requireWithin("WheelJoint.suspension.angle", suspension_.angle, -MaxAngle, MaxAngle);
    }

    const JointMotor& motor() const { return motor_; }
    void setMotor(const JointMotor& motor);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    const JointSuspension& suspension() const { return suspension_; }
    // The spring follows both bodies' masses; a new angle makes the joint again.
    void setSuspension(const JointSuspension& suspension);

    // How far the wheel sits along the axis from the anchor.
    float jointTranslation() const;

  protected:
    b2Joint* create(b2World& world, const Frame& frame) override;
    void massesChanged() override { applySpring(); }

  private:
    b2WheelJoint* wheel() const { return static_cast<b2WheelJoint*>(joint()); }
    void applySpring();

    JointMotor motor_;
    bool useMotor_ = false;
    JointSuspension suspension_;
};

}  // namespace engine
