/*
 * Swaps a wheel's physics material while it touches the ice and gives it back on exit; the contact
 * callback leaves a flag that the next fixed step turns into at most one event, however many
 * wheels touched.
 */
#include "level/SliperyIce.hpp"

#include "core/SceneEvents.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/Collision.hpp"

namespace game {

namespace {

engine::CircleCollider* wheelOf(const engine::Collision& c) {
    return dynamic_cast<engine::CircleCollider*>(c.otherCollider);
}

}  // namespace

void SliperyIce::fields(engine::FieldVisitor& v) {
    v("ZeroFriction", ZeroFriction);
    v("NormailFrictipon", NormailFrictipon);
}

void SliperyIce::fixedUpdate() {
    if (touchedLastStep_) engine::SceneEvents::of(scene()).add("iceContact");
    // Cleared after reading, so a step without a new stay callback adds no event.
    touchedLastStep_ = false;
}

void SliperyIce::onCollisionStay(const engine::Collision& c) {
    engine::CircleCollider* wheel = wheelOf(c);
    if (!wheel) return;
    wheel->setMaterial(ZeroFriction);
    touchedLastStep_ = true;
}

void SliperyIce::onCollisionExit(const engine::Collision& c) {
    if (engine::CircleCollider* wheel = wheelOf(c)) wheel->setMaterial(NormailFrictipon);
}

}  // namespace game
