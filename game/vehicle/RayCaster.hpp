#pragma once
// The rear ground probe.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class RayCaster : public engine::Behaviour {
    TT_COMPONENT(RayCaster)
public:
    // Distance straight down to the first surface, written every physics step.
    static inline float Distance = 0;
};

}  // namespace game
