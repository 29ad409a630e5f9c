#pragma once
// The in-level menu.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class GameCanvas : public engine::Behaviour {
    TT_COMPONENT(GameCanvas)
public:
    // Sound effects / music muted in every scene for the whole program run; never saved.
    static inline bool Mute_SE = false;
    static inline bool Mute_Music = false;
};

}  // namespace game
