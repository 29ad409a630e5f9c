#pragma once
// The gas pedal: publishes whether it is held and shows the held / released picture on the image
// of its parent.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class GasOnTouch : public engine::Behaviour {
    TT_COMPONENT(GasOnTouch)
  public:
    // Held. Cleared at the pedal's start, set on press, cleared on release.
    static inline bool GasOn = false;

    void fields(engine::FieldVisitor& v) override;

    void start() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    engine::Image* GasImage = nullptr;
    std::string GasPressedSprite;
    std::string GasUnpressedSprite;
};

}  // namespace game
