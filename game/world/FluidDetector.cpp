/*
 * Turns a body's entry into this trigger into a splash on the parent's surface.
 */
#include "world/FluidDetector.hpp"

#include "core/SceneObject.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "world/FluidSurface.hpp"

namespace game {

void FluidDetector::onTriggerEnter(const engine::Collision& c) {
    if (!c.other) return;
    auto* rb = c.other->get<engine::RigidBody>();
    engine::SceneObject* pool = object().parent();
    FluidSurface* surface = pool ? pool->get<FluidSurface>() : nullptr;
    if (!rb || !surface) return;
    // The sign is kept, so falling pushes the surface down: with a divisor of 80, a velocity of
    // -16 gives -0.2.
    surface->Splash(object().position().x, rb->velocity().y / speedDivisor());
}

}  // namespace game
