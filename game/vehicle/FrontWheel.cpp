/*
 * Keeps a static ground flag from collision callbacks and stops the wheel's spin in the physics
 * step.
 */
#include "vehicle/FrontWheel.hpp"

#include "physics/RigidBody.hpp"
#include "vehicle/WheelContact.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

void FrontWheel::start() {
    FWIsCollided = false;
    rb = object().get<engine::RigidBody>();
}

void FrontWheel::fixedUpdate() {
    if (reverseTouch::Reverse && rb && rb->velocity().x > 0) rb->setAngularVelocity(0);
}

void FrontWheel::onCollisionStay(const engine::Collision& c) {
    if (wheel_contact::isGround(c)) FWIsCollided = true;
}

// If the wheel still touches another ground collider, that contact's next stay callback raises the
// flag again.
void FrontWheel::onCollisionExit(const engine::Collision& c) {
    if (wheel_contact::isGround(c)) FWIsCollided = false;
}

}  // namespace game
