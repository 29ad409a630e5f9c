#pragma once
// Reports bodies falling into a cell of a Mud surface.
#include "core/Registry.hpp"
#include "world/FluidDetector.hpp"

namespace game {

class MudDetector : public FluidDetector {
    TT_COMPONENT(MudDetector)
  protected:
    float speedDivisor() const override { return 80; }
};

}  // namespace game
