#pragma once
// Load-time limits for numbers that feed the physics and the draw: a component refuses a value
// far past anything real content uses (or not finite), naming its field. The scene loader adds
// the file and the object.
#include <cmath>
#include <string>

#include "core/ContentError.hpp"
#include "core/Math.hpp"

namespace engine {

inline void requireWithin(const std::string& field, float value, float lowest, float highest) {
    if (!(value >= lowest && value <= highest))
        throw ContentError(field + ": " + std::to_string(value) + " is not within " +
                           std::to_string(lowest) + ".." + std::to_string(highest));
}

inline void requireWithin(const std::string& field, Vec2 value, float limit) {
    requireWithin(field, value.x, -limit, limit);
    requireWithin(field, value.y, -limit, limit);
}

}  // namespace engine
