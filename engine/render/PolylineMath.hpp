#pragma once
// Offsets of a polyline for strips: the unit normal at each point (left of the direction of travel)
// scaled so that a strip of constant width keeps its width at corners (mitre, limited).
#include <vector>

#include "core/Math.hpp"

namespace engine {

std::vector<Vec2> mitreOffsets(const std::vector<Vec2>& points, bool loop, float limit = 3.0f);

}  // namespace engine
