/*
 * Drives the rate and direction of a particle effect on each update from the back wheel's
 * horizontal speed, the pedals and the ground flags shared by BackWheel. The gas block, the
 * reverse block and the final pedal test run in that order, and a later one overrides an earlier
 * one.
 */
#include "world/GroundMudPS.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

void GroundMudPS::start() {
    GroundDustps = object().get<engine::ParticleEffect>();
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    BackWheelRb = wheel ? wheel->get<engine::RigidBody>() : nullptr;
    // Zeroed even when no wheel was found, because update then returns early and would never
    // silence the effect.
    if (GroundDustps) GroundDustps->rateOverTime = 0;
}

void GroundMudPS::update() {
    if (!GroundDustps || !BackWheelRb) return;
    float vx = BackWheelRb->velocity().x;
    bool onGround = BackWheel::BWIsCollided;
    bool plainGround = onGround && !BackWheel::FluidsCollided && BackWheel::GroundPS && !lose::Lose;
    float& rate = GroundDustps->rateOverTime;
    // Off plain ground but still touching (in a fluid, on loose stuff) the spray keeps its rate.
    if (GasOnTouch::GasOn && vx < SpraySpeed && plainGround) {
        // A standing wheel gives 20 * 5 = 100, one at speed 15 gives 25, and one still rolling
        // backwards at 10 gives 150.
        rate = (SpraySpeed - vx) * RatePerSpeed;
        GroundDustps->shape.rotation = GasRotation;
    } else if (!onGround) {
        rate = 0;
    }
    // With both pedals held the reverse spray wins.
    if (reverseTouch::Reverse && vx > -SpraySpeed && plainGround) {
        rate = (vx + SpraySpeed) * RatePerSpeed;
        GroundDustps->shape.rotation = ReverseRotation;
    } else if (!onGround) {
        rate = 0;
    }
    // Ends a rate kept in a fluid once both pedals are released.
    if (!GasOnTouch::GasOn && !reverseTouch::Reverse) rate = 0;
}

}  // namespace game
