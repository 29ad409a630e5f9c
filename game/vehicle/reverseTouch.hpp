#pragma once
// The reverse pedal.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class reverseTouch : public engine::Behaviour {
    TT_COMPONENT(reverseTouch)
public:
    // Held. Cleared at the pedal's start, set on press, cleared on release.
    static inline bool Reverse = false;
};

}  // namespace game
