#include "vehicle/HeldPedal.hpp"

#include "ui/Image.hpp"
#include "vehicle/PedalPicture.hpp"

namespace game {

void HeldPedal::fields(engine::FieldVisitor& v) {
    v("GasPressedSprite", GasPressedSprite);
    v("GasUnpressedSprite", GasUnpressedSprite);
}

void HeldPedal::start() {
    GasImage = pedal::parentImage(object());
    held_ = false;
}

void HeldPedal::onPointerDown(const engine::PointerEvent&) {
    held_ = true;
    pedal::show(GasImage.get(), GasPressedSprite);
}

// A finger that slides off the pedal still lets go when it lifts.
void HeldPedal::onPointerUp(const engine::PointerEvent&) {
    held_ = false;
    pedal::show(GasImage.get(), GasUnpressedSprite);
}

}  // namespace game
