#pragma once
// Motor settings of a wheel or hinge joint, as scripts copy them around.
#include "core/Fields.hpp"

namespace engine {

struct JointMotor {
    float motorSpeed = 0;  // degrees per second; negative turns a wheel clockwise (towards +x)
    float maxMotorTorque = 10000;  // = 10000

    void fields(FieldVisitor& v) {
        v("motorSpeed", motorSpeed);
        v("maxMotorTorque", maxMotorTorque);
    }
    bool operator==(const JointMotor&) const = default;
};

}  // namespace engine
