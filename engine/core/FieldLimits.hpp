#pragma once
// Load-time limits for numbers that feed the physics and the draw: a component refuses a value
// far past anything real content uses (or not finite), naming its field. The scene loader adds
// the file and the object.
#include <cmath>
#include <string>
#include <vector>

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

// Every point of a list, the message naming the first one out of bounds (counted from 1).
inline void requireWithin(const std::string& field, const std::vector<Vec2>& points, float limit) {
    for (std::size_t i = 0; i < points.size(); ++i)
        requireWithin(field + " point " + std::to_string(i + 1), points[i], limit);
}

}  // namespace engine
