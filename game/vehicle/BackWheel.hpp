#pragma once
// Contact flags of the back wheel.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class BackWheel : public engine::Behaviour {
    TT_COMPONENT(BackWheel)
public:
    // Touching "Ground". Cleared at start and when such a contact ends; set while one persists.
    static inline bool BWIsCollided = false;
    // NOT touching "GroundStuff". Set at start and when such a contact ends.
    static inline bool GroundPS = false;
    // Inside a layer-4 (water or mud) trigger. Cleared at start and on leaving one.
    static inline bool FluidsCollided = false;
};

}  // namespace game
