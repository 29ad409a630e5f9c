/*
 * Adds the vehicle's component types to the engine's single registry: both controllers, the wheel
 * scripts, the ground probes, the suspension followers, the sleep helper and the speed gauge. It
 * then hooks up the report entries and the pedal-holding option.
 */
#include "vehicle/RegisterVehicle.hpp"

#include "core/Registry.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BackWheelCaseOneSusFix.hpp"
#include "vehicle/BackWheelCaseTwolSuspensionFix.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/FrontWheelCaseTwolSuspensionFix.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/FrontWheelSuspensionFix.hpp"
#include "vehicle/HoldPedals.hpp"
#include "vehicle/MetterRotation.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/RayCaster.hpp"
#include "vehicle/Rb_Performance.hpp"
#include "vehicle/TrainMotor.hpp"
#include "vehicle/VehicleReport.hpp"

namespace game {

void registerVehicleBehaviours() {
    auto& registry = engine::Registry::instance();
    registry.add<MotoPhysics>();
    registry.add<TrainMotor>();
    registry.add<BackWheel>();
    registry.add<FrontWheel>();
    registry.add<RayCaster>();
    registry.add<FrontWheelRaycaster>();
    registry.add<Rb_Performance>();
    registry.add<BackWheelCaseOneSusFix>();
    registry.add<FrontWheelSuspensionFix>();
    registry.add<BackWheelCaseTwolSuspensionFix>();
    registry.add<FrontWheelCaseTwolSuspensionFix>();
    registry.add<MetterRotation>();
    // Needs no scene yet: the report entries are callbacks that look up the current engine and
    // scene when they are run.
    VehicleReport::addToReport();
    addHoldPedalsOption();
}

}  // namespace game
