#pragma once
// The physics module's entry points for the application: component types by name, and the system
// that steps each scene's physics world.
#include <cstddef>
#include <memory>

#include "core/Registry.hpp"
#include "core/System.hpp"

namespace engine {

// How many rigid bodies one file with its templates may build.
constexpr std::size_t MaxBodiesPerBuild = 256;

// RigidBody, CircleCollider, BoxCollider, PolygonCollider, EdgeCollider, WheelJoint, HingeJoint,
// FixedJoint.
void registerPhysics(Registry& registry);
std::unique_ptr<System> makePhysicsSystem();

}  // namespace engine
