#pragma once
// What a contact or trigger callback learns about a touch, seen from the receiving side: `collider`
// is ours, `other` and `otherCollider` are the partner's.
#include <vector>

#include "core/Math.hpp"

namespace engine {

class SceneObject;
class Collider;
class RigidBody;

struct Collision {
    SceneObject* other = nullptr;         // the partner's object: tag, layer, name
    Collider* otherCollider = nullptr;    // the partner's collider
    Collider* collider = nullptr;         // our collider
    RigidBody* otherRigidBody = nullptr;  // the body the partner moves with; nullptr when static
    std::vector<Vec2> points;             // world contact points; none for triggers and exits
    Vec2 normal;                          // unit, from the partner towards us; zero without points
    Vec2 relativeVelocity;                // our body's velocity minus the partner's
};

}  // namespace engine
