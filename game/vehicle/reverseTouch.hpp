#pragma once
// The reverse pedal.
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/HeldPedal.hpp"

namespace game {

class reverseTouch : public HeldPedal {
    TT_COMPONENT(reverseTouch)
  public:
    // Held. Cleared at the pedal's start, set on press, cleared on release.
    static inline bool& Reverse = signals::reverseTouch.Reverse;

    reverseTouch() : HeldPedal(Reverse) {}
};

}  // namespace game
