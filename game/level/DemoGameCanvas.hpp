#pragma once
// The test-drive level's in-level menu.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class DemoGameCanvas : public engine::Behaviour {
    TT_COMPONENT(DemoGameCanvas)
public:
    // The test-drive level's own mute buttons; no sound source obeys them.
    static inline bool Mute_SE = false;
    static inline bool Mute_Music = false;
};

}  // namespace game
