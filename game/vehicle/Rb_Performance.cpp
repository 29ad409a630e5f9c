/*
 * Compares the body's position with that of the previous step and puts the body to sleep when the
 * two nearly match.
 */
#include "vehicle/Rb_Performance.hpp"

#include "core/SceneObject.hpp"
#include "physics/RigidBody.hpp"

namespace game {

void Rb_Performance::start() {
    rb = object().get<engine::RigidBody>();
    if (rb) LastPosition = rb->position();
}

void Rb_Performance::fixedUpdate() {
    // LastPosition stays untouched during sleep, so the first step awake measures from where the
    // body came to rest.
    if (!rb || rb->isSleeping()) return;
    if ((rb->position() - LastPosition).sqrLength() >= StillDistanceSquared)
        rb->wakeUp();
    else
        rb->sleep();
    LastPosition = rb->position();
}

}  // namespace game
