#pragma once
// Contact flag of the front wheel.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class FrontWheel : public engine::Behaviour {
    TT_COMPONENT(FrontWheel)
public:
    // Touching "Ground". Cleared at start and when such a contact ends.
    static inline bool FWIsCollided = false;
};

}  // namespace game
