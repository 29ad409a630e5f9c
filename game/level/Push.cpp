/*
 * Shoves the rigid body found on the parent of the entering object, then plays the sound and
 * records a scene event; without such a body nothing happens.
 */
#include "level/Push.hpp"

#include "audio/AudioSource.hpp"
#include "core/SceneEvents.hpp"
#include "core/SceneObject.hpp"
#include "level/GameCanvas.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"

namespace game {

void Push::fields(engine::FieldVisitor& v) {
    v("PushFactor", PushFactor);
}

void Push::start() {
    AS = object().get<engine::AudioSource>();
}

void Push::update() {
    if (AS) AS->setMute(GameCanvas::Mute_SE);
}

// With PushFactor 100, a pusher turned by 60 degrees shoves with about 50; turned past 90, it
// shoves left.
void Push::onTriggerEnter(const engine::Collision& c) {
    engine::SceneObject* parent = c.other ? c.other->parent() : nullptr;
    auto* rb = parent ? parent->get<engine::RigidBody>() : nullptr;
    if (!rb) return;
    // Always horizontal: a tilted pusher shoves less, never up or down.
    rb->addForce({object().right().x * float(PushFactor), 0});
    if (AS) AS->play();
    engine::SceneEvents::of(scene()).add("pusherShove");
}

}  // namespace game
