#pragma once
// The front ground probe: height above the "Default" layer only, whatever else lies below, with no
// length limit.
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace game {

class FrontWheelRaycaster : public engine::Behaviour {
    TT_COMPONENT(FrontWheelRaycaster)
  public:
    // Distance straight down to the first surface, written every physics step.
    static inline float& FrontWheelDistance = signals::FrontWheelRaycaster.FrontWheelDistance;

    void fixedUpdate() override;
};

}  // namespace game
