#pragma once
// Suspension settings of a wheel joint: a spring along the joint's axis.
#include "core/Fields.hpp"

namespace engine {

struct JointSuspension {
    float dampingRatio = 0.7f;  // = 0.7; 1 is critical damping
    float frequency = 2;        // = 2 Hz; 0 or less holds the wheel rigidly
    float angle = 90;           // = 90; world angle of the axis in degrees when the joint is made

    void fields(FieldVisitor& v) {
        v("dampingRatio", dampingRatio);
        v("frequency", frequency);
        v("angle", angle);
    }
    bool operator==(const JointSuspension&) const = default;
};

}  // namespace engine
