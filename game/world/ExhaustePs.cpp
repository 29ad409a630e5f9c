/*
 * Sets the smoke's emission rate on each update from the pedals, the fluid contact and the
 * lost-run signal, starting from zero.
 */
#include "world/ExhaustePs.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "physics/FixedJoint.hpp"
#include "state/RaceSignals.hpp"

namespace game {

void ExhaustePs::start() {
    em_rate = 60;
    exhaustePs = object().get<engine::ParticleEffect>();
    if (exhaustePs) exhaustePs->rateOverTime = 0;
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    Trucktor = wheel ? wheel->parent() : nullptr;
}

void ExhaustePs::update() {
    if (!exhaustePs) return;
    // Counts the pedals held, 0 to 2, since the branches below treat one and both differently.
    const int held = int(signals::GasOnTouch.GasOn) + int(signals::reverseTouch.Reverse);
    const bool inFluid = signals::BackWheel.FluidsCollided;
    float& rate = exhaustePs->rateOverTime;
    if (held > 0 && !inFluid && !signals::lose.Lose)
        rate = float(em_rate);
    else if (held == 1 || (held == 2 && inFluid) || (held == 0 && !inFluid))
        rate = 0;
    // Otherwise (both pedals after a crash on dry ground, or none in a fluid) it keeps its rate.
    engine::SceneObject* holder = object().parent();
    // Comes after the rate is written, so a zeroed em_rate takes effect on the next update that
    // takes the first branch.
    if (Trucktor && Trucktor->name == "Trucktor" && !(holder && holder->get<engine::FixedJoint>()))
        em_rate = 0;
}

}  // namespace game
