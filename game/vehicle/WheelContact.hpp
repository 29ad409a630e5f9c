#pragma once
// What a wheel's contact partner counts as, shared by the wheel scripts.
#include "core/SceneObject.hpp"
#include "physics/Collision.hpp"

namespace game::wheel_contact {

// Water and mud triggers sit on this layer.
inline constexpr int FluidLayer = 4;

inline bool isGround(const engine::Collision& c) {
    return c.other && c.other->tag == "Ground";
}
inline bool isGroundStuff(const engine::Collision& c) {
    return c.other && c.other->tag == "GroundStuff";
}
inline bool isFluid(const engine::Collision& c) {
    return c.other && c.other->layer == FluidLayer;
}

}  // namespace game::wheel_contact
