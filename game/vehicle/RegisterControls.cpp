/*
 * Adds the gas, reverse, boost and jump pedals to the engine's shared component registry; a
 * further pedal type needs its own line here.
 */
#include "vehicle/RegisterControls.hpp"

#include "core/Registry.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/JumpPedal.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

void registerControls() {
    auto& registry = engine::Registry::instance();
    registry.add<GasOnTouch>();
    registry.add<reverseTouch>();
    registry.add<BoostPedal>();
    registry.add<JumpPedal>();
}

}  // namespace game
