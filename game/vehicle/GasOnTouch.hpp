#pragma once
// The gas pedal.
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/HeldPedal.hpp"

namespace game {

class GasOnTouch : public HeldPedal {
    TT_COMPONENT(GasOnTouch)
  public:
    // Held. Cleared at the pedal's start, set on press, cleared on release.
    static inline bool& GasOn = signals::GasOnTouch.GasOn;

    GasOnTouch() : HeldPedal(GasOn) {}
};

}  // namespace game
