#pragma once
// The front ground probe (sees only the "Default" layer).
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class FrontWheelRaycaster : public engine::Behaviour {
    TT_COMPONENT(FrontWheelRaycaster)
public:
    // Distance straight down to the first surface, written every physics step.
    static inline float FrontWheelDistance = 0;
};

}  // namespace game
