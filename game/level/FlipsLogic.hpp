#pragma once
// The flips display.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class FlipsLogic : public engine::Behaviour {
    TT_COMPONENT(FlipsLogic)
public:
    // Flips of this run. Cleared at the display's start.
    static inline int ForntFlipsCount = 0;
    static inline int BackFlipsCount = 0;
};

}  // namespace game
