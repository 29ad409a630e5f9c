#include "level/BoulderRelease.hpp"

#include "core/FieldLimits.hpp"
#include "core/SceneEvents.hpp"
#include "core/SceneObject.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"

namespace game {

namespace {

// Only the vehicle lets it go: a loose stone rolling through must not.
bool isVehiclePart(const engine::SceneObject& o) {
    return o.tag == "BackWheel" || o.tag == "FrontWheel" || o.tag == "VehicleBody";
}

}  // namespace

void BoulderRelease::fields(engine::FieldVisitor& v) {
    v("Boulder", Boulder);
    v("RollSpeed", RollSpeed);
    v("Released", Released);
    engine::requireWithin("BoulderRelease.RollSpeed", RollSpeed, -100.0f, 100.0f);
}

void BoulderRelease::onTriggerEnter(const engine::Collision& c) {
    if (Released || !c.other || !isVehiclePart(*c.other) || !Boulder) return;
    Released = true;
    Boulder->setBodyType(engine::BodyType::Dynamic);
    Boulder->setVelocity({-RollSpeed, 0});
    // Already rolling, not sliding: a sliding start would lose a third of its speed to friction.
    if (auto* circle = Boulder->object().get<engine::CircleCollider>())
        if (circle->radius() > 0)
            Boulder->setAngularVelocity(RollSpeed / circle->radius() * engine::Rad2Deg);
    Boulder->wakeUp();
    engine::SceneEvents::of(scene()).add("boulderRelease");
}

}  // namespace game
