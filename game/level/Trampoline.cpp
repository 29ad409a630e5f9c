/*
 * Throws a landing body upwards and blocks further throws until it has been re-armed. The picture
 * shown is itself the state: a landing switches it to the compressed one, which makes armed()
 * false, and the delayed ReturnToNormal() puts the resting one back.
 */
#include "level/Trampoline.hpp"

#include "audio/AudioSource.hpp"
#include "core/SceneEvents.hpp"
#include "core/SceneObject.hpp"
#include "level/GameCanvas.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "render/SpriteRenderer.hpp"

namespace game {

namespace {

// A wheel or body part throws the body it hangs on; a loose object throws itself.
engine::RigidBody* bodyToThrow(const engine::SceneObject& o) {
    // Asks the direct parent only; when that has no body the object's own is used, which may be
    // null.
    if (engine::SceneObject* parent = o.parent())
        if (auto* rb = parent->get<engine::RigidBody>()) return rb;
    return o.get<engine::RigidBody>();
}

}  // namespace

void Trampoline::fields(engine::FieldVisitor& v) {
    v("trampoline", trampoline);
    v("TrigeredTrampoline", TrigeredTrampoline);
    v("FroceFactor", FroceFactor);
}

void Trampoline::operations(engine::Operations& ops) {
    ops("ReturnToNormal", [this] { ReturnToNormal(); });
}

void Trampoline::start() {
    SR = object().get<engine::SpriteRenderer>();
    AS = object().get<engine::AudioSource>();
}

void Trampoline::update() {
    if (AS) AS->setMute(GameCanvas::Mute_SE);
}

bool Trampoline::armed() const {
    // Without a sprite renderer there is no picture to compare, so it counts as armed for every
    // landing.
    return !SR || SR->picture != TrigeredTrampoline;
}

void Trampoline::onCollisionEnter(const engine::Collision& c) {
    if (!armed() || !c.other) return;
    engine::RigidBody* rb = bodyToThrow(*c.other);
    if (!rb) return;
    if (AS) AS->play();
    if (SR) SR->picture = TrigeredTrampoline;
    rb->addForce({0, float(FroceFactor)});
    engine::SceneEvents::of(scene()).add("trampolineThrow");
    invoke("ReturnToNormal", RearmSeconds);
}

void Trampoline::ReturnToNormal() {
    if (SR) SR->picture = trampoline;
}

}  // namespace game
