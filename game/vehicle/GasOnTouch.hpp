#pragma once
// The gas pedal.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class GasOnTouch : public engine::Behaviour {
    TT_COMPONENT(GasOnTouch)
public:
    // Held. Cleared at the pedal's start, set on press, cleared on release.
    static inline bool GasOn = false;
};

}  // namespace game
