#pragma once
// The rear ground probe: height above whatever its layer mask sees, every physics step.
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace game {

class RayCaster : public engine::Behaviour {
    TT_COMPONENT(RayCaster)
  public:
    // Distance straight down to the first surface, written every physics step.
    static inline float& Distance = signals::RayCaster.Distance;

    // The rear probe looks this far down at most.
    static constexpr float MaxDistance = 66;

    void fields(engine::FieldVisitor& v) override { v("myLayerMask", myLayerMask); }
    void fixedUpdate() override;

    // Bit mask of the layers the probe sees (bit n = layer n; 1 = "Default" only).
    int myLayerMask = 1;
};

}  // namespace game
