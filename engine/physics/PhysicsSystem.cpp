/*
 * Forwards scene loading and fixed steps to the scene's physics world, doing nothing when the
 * scene has none.
 */
#include "physics/PhysicsSystem.hpp"

#include "core/Scene.hpp"
#include "physics/PhysicsWorld.hpp"

namespace engine {

void PhysicsSystem::sceneLoaded(Scene& scene) {
    if (auto* world = scene.findService<PhysicsWorld>()) world->flush();
}

void PhysicsSystem::physicsStep(Scene& scene, float dt) {
    if (auto* world = scene.findService<PhysicsWorld>()) world->step(dt);
}

}  // namespace engine
