#pragma once
// Keeps an object (the sun) level with the camera sideways; its height and depth stay its own.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class SunFollow : public engine::Behaviour {
    TT_COMPONENT(SunFollow)
  public:
    void fixedUpdate() override;
};

}  // namespace game
