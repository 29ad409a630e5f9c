#include "vehicle/GasOnTouch.hpp"

#include "vehicle/PedalPicture.hpp"

namespace game {

void GasOnTouch::fields(engine::FieldVisitor& v) {
    v("GasPressedSprite", GasPressedSprite);
    v("GasUnpressedSprite", GasUnpressedSprite);
}

void GasOnTouch::start() {
    GasImage = pedal::parentImage(object());
    GasOn = false;
}

void GasOnTouch::onPointerDown(const engine::PointerEvent&) {
    GasOn = true;
    pedal::show(GasImage, GasPressedSprite);
}

// A finger that slides off the pedal still lets go of the gas when it lifts.
void GasOnTouch::onPointerUp(const engine::PointerEvent&) {
    GasOn = false;
    pedal::show(GasImage, GasUnpressedSprite);
}

}  // namespace game
