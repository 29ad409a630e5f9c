#pragma once
// On a cell trigger of a fluid surface: a body whose own object carries a rigid body splashes the
// surface of the trigger's parent where the cell is, with its vertical speed scaled down to a
// per-step disturbance. Every body part (vehicle body, each wheel) splashes on its own.
#include "core/Component.hpp"

namespace game {

class FluidDetector : public engine::Behaviour {
  public:
    void onTriggerEnter(const engine::Collision& c) override;

  protected:
    // Units per second of falling that make one unit per step of disturbance.
    virtual float speedDivisor() const = 0;
};

}  // namespace game
