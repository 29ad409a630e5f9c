#include "GameModule.hpp"

#include "ads/AdvertScript.hpp"
#include "core/Registry.hpp"
#include "core/Report.hpp"
#include "endless/RegisterEndless.hpp"
#include "frontend/RegisterFrontend.hpp"
#include "garage/RegisterGarage.hpp"
#include "level/LearnToPlay_Lesson.hpp"
#include "level/RegisterLevel.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/RegisterControls.hpp"
#include "vehicle/RegisterVehicle.hpp"
#include "world/CameraFollow.hpp"
#include "world/CameraFollowDemo.hpp"
#include "world/RegisterWorld.hpp"

namespace game {

void registerGame() {
    engine::Report::add("signals", [] { return raceSignalsJson(); });
    registerLevel();
    registerVehicleBehaviours();
    registerControls();
    registerFrontend();
    registerGarage();
    registerWorld();
    // Behaviours that sit in one folder's scenes but come from another: registered here, above
    // every folder, so no folder reaches across the layers for them.
    auto& r = engine::Registry::instance();
    r.add<CameraFollow>();
    r.add<CameraFollowDemo>();
    r.add<AdvertScript>();
    r.add<LearnToPlay_Lesson>();
    registerEndless();
}

}  // namespace game
