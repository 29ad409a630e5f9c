/*
 * Turns the vehicle's touch into one refuel() of the current run and removes the can.
 */
#include "endless/FuelCan.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "endless/EndlessRun.hpp"
#include "level/GoldCoin.hpp"
#include "physics/Collision.hpp"

namespace game {

void FuelCan::fields(engine::FieldVisitor& v) {
    v("Sound", Sound);
    v("Once", Once);
}

void FuelCan::onTriggerEnter(const engine::Collision& c) {
    if (!GoldCoin::picksUp(c) || Once) return;
    // Set before refuelling, so another part of the vehicle touching the can adds nothing.
    Once = true;
    if (EndlessRun* run = EndlessRun::current()) run->refuel();
    GoldCoin::takeAway(*this, Sound);
}

}  // namespace game
