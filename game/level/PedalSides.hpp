#pragma once
// Left-handed pedals: with the player's setting on, the pedals' controls are mirrored across the
// screen (gas and the thumb buttons on the left, reverse on the right) when the level starts.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class PedalSides : public engine::Behaviour {
    TT_COMPONENT(PedalSides)
  public:
    void awake() override;
    // Mirrors each child's place across the screen's middle.
    static void mirror(engine::SceneObject& pedals);
};

}  // namespace game
