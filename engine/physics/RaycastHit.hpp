#pragma once
// The result of PhysicsWorld::raycast. A miss still carries a point and a distance (the ray's end),
// so a probe always reads a number.
#include "core/Math.hpp"

namespace engine {

class SceneObject;
class Collider;

struct RaycastHit {
    bool hit = false;
    Vec2 point;          // where the ray hit; on a miss origin + direction * maxDistance
    float distance = 0;  // from the origin to `point`
    Vec2 normal;         // surface normal at the hit; zero on a miss
    SceneObject* object = nullptr;
    Collider* collider = nullptr;

    explicit operator bool() const { return hit; }
};

}  // namespace engine
