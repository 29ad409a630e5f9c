/*
 * Keeps the back wheel's contact flags up to date from collision and trigger callbacks, and stops
 * the wheel's spin in fixedUpdate when it moves left under gas.
 */
#include "vehicle/BackWheel.hpp"

#include "core/SceneEvents.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/WheelContact.hpp"

namespace game {

void BackWheel::start() {
    // The flags are static and outlive the wheel object, so each start must put them back.
    BWIsCollided = false;
    GroundPS = true;
    FluidsCollided = false;
    rb = object().get<engine::RigidBody>();
}

void BackWheel::fixedUpdate() {
    if (GasOnTouch::GasOn && rb && rb->velocity().x < 0) rb->setAngularVelocity(0);
}

void BackWheel::onCollisionStay(const engine::Collision& c) {
    if (wheel_contact::isGround(c)) BWIsCollided = true;
    if (wheel_contact::isGroundStuff(c)) GroundPS = false;
}

void BackWheel::onCollisionExit(const engine::Collision& c) {
    // With two ground contacts, leaving one clears the flag even though the other remains; the
    // next stay report of that one sets it again.
    if (wheel_contact::isGround(c)) BWIsCollided = false;
    if (wheel_contact::isGroundStuff(c)) GroundPS = true;
}

void BackWheel::onTriggerStay(const engine::Collision& c) {
    if (!wheel_contact::isFluid(c)) return;
    FluidsCollided = true;
    engine::SceneEvents::of(scene()).add("backWheelInFluid");
}

void BackWheel::onTriggerExit(const engine::Collision& c) {
    if (wheel_contact::isFluid(c)) FluidsCollided = false;
}

}  // namespace game
