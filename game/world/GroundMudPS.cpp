/*
 * Drives the particle emitter on its own object from the back wheel's horizontal speed, the pedals
 * and the shared contact flags. The emitter and wheel are looked up once at start; each update
 * then adjusts the emission rate.
 */
#include "world/GroundMudPS.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "physics/RigidBody.hpp"
#include "state/RaceSignals.hpp"

namespace game {

void GroundMudPS::start() {
    GroundDustps = object().get<engine::ParticleEffect>();
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    BackWheelRb = wheel ? wheel->get<engine::RigidBody>() : nullptr;
    // If no wheel is found, update returns early, so this zero is what keeps the emitter silent.
    if (GroundDustps) GroundDustps->rateOverTime = 0;
}

void GroundMudPS::update() {
    if (!GroundDustps || !BackWheelRb) return;
    float vx = BackWheelRb->velocity().x;
    bool onGround = signals::BackWheel.BWIsCollided;
    bool plainGround = onGround && !signals::BackWheel.FluidsCollided &&
                       signals::BackWheel.GroundPS && !signals::lose.Lose;
    float& rate = GroundDustps->rateOverTime;
    // Off plain ground but still touching (in a fluid, on loose stuff) the spray keeps its rate.
    if (signals::GasOnTouch.GasOn && vx < SpraySpeed && plainGround) {
        // At vx 5 this gives (20 - 5) * 5 = 75; rolling backwards at -5 gives 125.
        rate = (SpraySpeed - vx) * RatePerSpeed;
        GroundDustps->shape.rotation = GasRotation;
    } else if (!onGround) {
        rate = 0;
    }
    // With both pedals held the reverse spray wins.
    if (signals::reverseTouch.Reverse && vx > -SpraySpeed && plainGround) {
        rate = (vx + SpraySpeed) * RatePerSpeed;
        GroundDustps->shape.rotation = ReverseRotation;
    } else if (!onGround) {
        rate = 0;
    }
    // Clears a rate kept from the last pedal press while the wheel still touches ground.
    if (!signals::GasOnTouch.GasOn && !signals::reverseTouch.Reverse) rate = 0;
}

}  // namespace game
