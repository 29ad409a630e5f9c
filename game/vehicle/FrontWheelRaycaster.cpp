/*
 * Publishes the downward probe distance in a static that other code can read without a reference
 * to this component.
 */
#include "vehicle/FrontWheelRaycaster.hpp"

#include <limits>

#include "core/Layers.hpp"
#include "vehicle/GroundProbe.hpp"

namespace game {

void FrontWheelRaycaster::fixedUpdate() {
    FrontWheelDistance = probeDistanceDown(object(), std::numeric_limits<float>::infinity(),
                                           engine::Layers::mask({"Default"}));
}

}  // namespace game
