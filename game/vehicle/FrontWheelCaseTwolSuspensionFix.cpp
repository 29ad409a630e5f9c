/*
 * Keeps the front rod on its wheel at each drawn pose and aligns it with its pivot, until the run
 * is lost.
 */
#include "vehicle/FrontWheelCaseTwolSuspensionFix.hpp"

#include "core/Scene.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/RodFollow.hpp"

namespace game {

void FrontWheelCaseTwolSuspensionFix::fields(engine::FieldVisitor& v) {
    v("Frontwheel", Frontwheel);
    v("target", target);
}

void FrontWheelCaseTwolSuspensionFix::start() {
    scene().drawnPoses().callWhileDrawn(*this);
}

void FrontWheelCaseTwolSuspensionFix::drawnUpdate() {
    if (signals::lose.Lose) return;
    // Both lookups repeat on every call, so values set in the editor are replaced.
    Frontwheel = scene().findWithTag("FrontWheel");
    target = scene().findWithTag("FrontWheelTargetRodRotation");
    if (!Frontwheel) return;
    rod_follow::toWheel(object(), *Frontwheel, false);
    // The direction runs from the pivot to the rod, the reverse of the back rod's.
    if (target)
        rod_follow::pointRightAlong(object(),
                                    rod_follow::minus(object().position(), target->position()));
}

}  // namespace game
