/*
 * Equips each trigger that FluidSurface creates with the mud detector.
 */
#include "world/Mud.hpp"

#include "core/SceneObject.hpp"
#include "world/MudDetector.hpp"

namespace game {

void Mud::addDetector(engine::SceneObject& trigger) {
    trigger.add<MudDetector>();
}

}  // namespace game
