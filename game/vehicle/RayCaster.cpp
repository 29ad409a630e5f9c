/*
 * Probes downward and keeps the reading in the static Distance, shared by every instance.
 */
#include "vehicle/RayCaster.hpp"

#include "vehicle/GroundProbe.hpp"

namespace game {

void RayCaster::fixedUpdate() {
    Distance = probeDistanceDown(object(), MaxDistance, static_cast<unsigned>(myLayerMask));
}

}  // namespace game
