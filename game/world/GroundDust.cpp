/*
 * Throws a short-lived particle burst when something with a rigid body hits this object. start
 * stores the scene name, burstFor picks the template and size cap from it, and onCollisionEnter
 * sizes a copy by the body's speed and schedules its removal.
 */
#include "world/GroundDust.hpp"

#include <algorithm>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"

namespace game {

void GroundDust::fields(engine::FieldVisitor& v) {
    v("ForestPS", ForestPS);
    v("SnowPS", SnowPS);
    v("DesertPS", DesertPS);
    v("RockyPS", RockyPS);
}

void GroundDust::start() {
    currentScene = scene().name();
}

const engine::TemplateRef* GroundDust::burstFor(float& cap) const {
    // The world is the scene name's first letter; the test drive "CDemo" counts as a cave.
    switch (currentScene.empty() ? '\0' : currentScene[0]) {
        case 'F':
            cap = 15;
            return &ForestPS;
        case 'I':
            cap = 10;
            return &SnowPS;
        case 'C':
            cap = 5;
            return &RockyPS;
        case 'D':
            cap = 20;
            return &DesertPS;
        // An empty scene name also ends here, as does a lower-case first letter; cap then stays as
        // the caller set it.
        default:
            return nullptr;
    }
}

void GroundDust::onCollisionEnter(const engine::Collision& c) {
    float cap = 0;
    const engine::TemplateRef* burst = burstFor(cap);
    auto* rb = c.other ? c.other->get<engine::RigidBody>() : nullptr;
    if (!burst || burst->empty() || !rb) return;
    engine::Vec2 v = rb->velocity();
    float v2 = v.x * v.x + v.y * v.y;  // its own speed, not the contact's
    // The limit itself is still quiet: a velocity of (4, 2) gives exactly 20 and no burst.
    if (v2 <= QuietSpeedSquared) return;
    // A collision may carry no contact points; the body's position then stands in.
    engine::Vec2 at = c.points.empty() ? c.other->position().xy() : c.points.front();
    engine::SceneObject* copy = scene().instantiate(burst->name, {at.x, at.y, 0});
    if (!copy) return;
    if (auto* ps = copy->getInChildren<engine::ParticleEffect>()) {
        // At speed 30 the size is 900 / 150 = 6, which the cave's cap cuts to 5 and the forest's
        // 15 leaves alone.
        float size = std::clamp(v2 * SizePerSpeedSquared, 0.0f, cap);
        ps->stop(true);  // sized before it throws anything
        ps->startSize = {size, size};
        ps->play();
    }
    scene().destroy(copy, BurstSeconds);
}

}  // namespace game
