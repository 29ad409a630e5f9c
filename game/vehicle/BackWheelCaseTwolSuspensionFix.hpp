#pragma once
// The back suspension rod: keeps to the back wheel and points from it towards its pivot on the
// body. An editor pivot is kept; without one the object tagged "TargetRodRotation" is used.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace game {

class BackWheelCaseTwolSuspensionFix : public engine::Behaviour {
    TT_COMPONENT(BackWheelCaseTwolSuspensionFix)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    // With the wheels where they are drawn, so the part stays on its wheel between physics
    // steps.
    void drawnUpdate() override;

    engine::ObjectRef Backwheel;  // always the object tagged "BackWheel"
    engine::ObjectRef target;     // the rod's pivot on the body
};

}  // namespace game
