#pragma once
// The boost toggle with its rechargeable meter.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class BoostPedal : public engine::Behaviour {
    TT_COMPONENT(BoostPedal)
public:
    // Current boost amount (0 = none). Cleared at the pedal's start, when the charge runs
    // out and when boost is switched off.
    static inline float BoostValue = 0;
};

}  // namespace game
