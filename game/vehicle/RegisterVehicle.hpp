#pragma once
// The vehicle's behaviours, its report section and the "--hold" developer option.

namespace game {

void registerVehicleBehaviours();

}  // namespace game
