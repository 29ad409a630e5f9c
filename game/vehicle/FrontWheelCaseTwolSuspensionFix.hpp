#pragma once
// The front suspension rod: keeps to the front wheel and points from its pivot on the body towards
// the wheel. Wheel and pivot are looked up by tag every frame; editor values are not kept.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace game {

class FrontWheelCaseTwolSuspensionFix : public engine::Behaviour {
    TT_COMPONENT(FrontWheelCaseTwolSuspensionFix)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    // With the wheels where they are drawn, so the part stays on its wheel between physics
    // steps.
    void drawnUpdate() override;

    engine::ObjectRef Frontwheel;  // the object tagged "FrontWheel"
    engine::ObjectRef target;      // the object tagged "FrontWheelTargetRodRotation"
};

}  // namespace game
