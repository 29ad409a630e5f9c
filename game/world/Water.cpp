/*
 * Gives the trigger a WaterDetector, whose speed divisor is 75.
 */
#include "world/Water.hpp"

#include "core/SceneObject.hpp"
#include "world/WaterDetector.hpp"

namespace game {

void Water::addDetector(engine::SceneObject& trigger) {
    trigger.add<WaterDetector>();
}

}  // namespace game
