/*
 * Pins the case to the back wheel whenever poses are drawn. The start registers for that callback
 * and looks the wheel up by tag only if none was set; following stops once the run is lost.
 */
#include "vehicle/BackWheelCaseOneSusFix.hpp"

#include "core/Scene.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/RodFollow.hpp"

namespace game {

void BackWheelCaseOneSusFix::fields(engine::FieldVisitor& v) {
    v("BackWheel", BackWheel);
}

void BackWheelCaseOneSusFix::start() {
    scene().drawnPoses().callWhileDrawn(*this);
    if (!BackWheel) BackWheel = scene().findWithTag("BackWheel");
}

void BackWheelCaseOneSusFix::drawnUpdate() {
    if (signals::lose.Lose || !BackWheel) return;
    rod_follow::toWheel(object(), *BackWheel, true);
}

}  // namespace game
