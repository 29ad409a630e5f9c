#include "vehicle/reverseTouch.hpp"

#include "vehicle/PedalPicture.hpp"

namespace game {

void reverseTouch::fields(engine::FieldVisitor& v) {
    v("GasPressedSprite", GasPressedSprite);
    v("GasUnpressedSprite", GasUnpressedSprite);
}

void reverseTouch::start() {
    GasImage = pedal::parentImage(object());
    Reverse = false;
}

void reverseTouch::onPointerDown(const engine::PointerEvent&) {
    Reverse = true;
    pedal::show(GasImage, GasPressedSprite);
}

// A finger that slides off the pedal still lets go of reverse when it lifts.
void reverseTouch::onPointerUp(const engine::PointerEvent&) {
    Reverse = false;
    pedal::show(GasImage, GasUnpressedSprite);
}

}  // namespace game
