#pragma once
// A hub drawn over the front wheel: keeps to the wheel in the screen plane.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace game {

class FrontWheelSuspensionFix : public engine::Behaviour {
    TT_COMPONENT(FrontWheelSuspensionFix)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    // With the wheels where they are drawn, so the part stays on its wheel between physics
    // steps.
    void drawnUpdate() override;

    engine::ObjectRef FrontWheel;  // the wheel to follow; empty: the object tagged "FrontWheel"
};

}  // namespace game
