/*
 * Casts one ray straight down and returns how far its end point lies from the probe.
 */
#include "vehicle/GroundProbe.hpp"

#include "core/Scene.hpp"
#include "physics/PhysicsWorld.hpp"

namespace game {

float probeDistanceDown(const engine::SceneObject& probe, float maxDistance, unsigned layerMask) {
    engine::Vec2 origin = probe.position().xy();
    auto& world = probe.scene().service<engine::PhysicsWorld>();
    engine::RaycastHit hit = world.raycast(origin, {0, -1}, maxDistance, layerMask,
                                           engine::PhysicsWorld::Triggers::Ignored);
    // The ray is vertical, so this length is the height difference.
    return (hit.point - origin).length();
}

}  // namespace game
