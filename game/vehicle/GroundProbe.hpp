#pragma once
// A downward distance probe: from the object's world position straight down, against the solid
// colliders of the given layers (a coin, the finish or the flip sensor under the vehicle is no
// ground). The distance is to the ray-cast result's point whether or not anything was hit, so a ray
// that hits nothing reads its full length (the physics world's longest ray for an endless one):
// readers take that as "high above the ground".
#include "core/SceneObject.hpp"

namespace game {

float probeDistanceDown(const engine::SceneObject& probe, float maxDistance, unsigned layerMask);

}  // namespace game
