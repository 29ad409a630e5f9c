#pragma once
// Reports bodies falling into a cell of a Water surface.
#include "core/Registry.hpp"
#include "world/FluidDetector.hpp"

namespace game {

class WaterDetector : public FluidDetector {
    TT_COMPONENT(WaterDetector)
  protected:
    float speedDivisor() const override { return 75; }
};

}  // namespace game
