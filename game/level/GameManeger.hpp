#pragma once
// The level manager: creates the chosen vehicle when the level is created.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class GameManeger : public engine::Behaviour {
    TT_COMPONENT(GameManeger)
public:
    // A flip was just counted. Cleared when the level manager is created and each frame
    // the vehicle is level again (0 < angle < 10).
    static inline bool Flip = false;
};

}  // namespace game
