#pragma once
// The driver's crash sensor; owns whether the current run is lost.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class lose : public engine::Behaviour {
    TT_COMPONENT(lose)
public:
    // The current run is lost (driver down or time up). Cleared when the crash sensor is
    // created; set by its first contact while the run is not won, and by the finish flag on a
    // time-out.
    static inline bool Lose = false;
};

}  // namespace game
