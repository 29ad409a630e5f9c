/*
 * Moves a drawn part onto the front wheel's x and y with z 0 until the run is lost; a wheel set in
 * the fields wins over the tag lookup.
 */
#include "vehicle/FrontWheelSuspensionFix.hpp"

#include "core/Scene.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/RodFollow.hpp"

namespace game {

void FrontWheelSuspensionFix::fields(engine::FieldVisitor& v) {
    v("FrontWheel", FrontWheel);
}

void FrontWheelSuspensionFix::start() {
    scene().drawnPoses().callWhileDrawn(*this);
    if (!FrontWheel) FrontWheel = scene().findWithTag("FrontWheel");
}

void FrontWheelSuspensionFix::drawnUpdate() {
    if (signals::lose.Lose || !FrontWheel) return;
    rod_follow::toWheel(object(), *FrontWheel, false);
}

}  // namespace game
