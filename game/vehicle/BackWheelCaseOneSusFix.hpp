#pragma once
// A wheel case drawn over the back wheel: keeps to the wheel, depth included.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace game {

class BackWheelCaseOneSusFix : public engine::Behaviour {
    TT_COMPONENT(BackWheelCaseOneSusFix)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    // With the wheels where they are drawn, so the part stays on its wheel between physics
    // steps.
    void drawnUpdate() override;

    engine::ObjectRef BackWheel;  // the wheel to follow; empty: the object tagged "BackWheel"
};

}  // namespace game
