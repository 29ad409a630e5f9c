/*
 * Moves the rod onto the back wheel at each drawn pose, then turns it towards the pivot, until the
 * run is lost.
 */
#include "vehicle/BackWheelCaseTwolSuspensionFix.hpp"

#include "core/Scene.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/RodFollow.hpp"

namespace game {

void BackWheelCaseTwolSuspensionFix::fields(engine::FieldVisitor& v) {
    v("Backwheel", Backwheel);
    v("target", target);
}

void BackWheelCaseTwolSuspensionFix::start() {
    scene().drawnPoses().callWhileDrawn(*this);
    Backwheel = scene().findWithTag("BackWheel");
    if (!target) target = scene().findWithTag("TargetRodRotation");
}

void BackWheelCaseTwolSuspensionFix::drawnUpdate() {
    if (signals::lose.Lose || !Backwheel) return;
    rod_follow::toWheel(object(), *Backwheel, false);
    // Runs after the move because the direction is taken from the rod's new position to the pivot.
    // Without a pivot the rod still follows.
    if (target)
        rod_follow::pointRightAlong(object(),
                                    rod_follow::minus(target->position(), object().position()));
}

}  // namespace game
