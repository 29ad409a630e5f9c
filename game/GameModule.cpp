#include "GameModule.hpp"

#include "core/Report.hpp"
#include "endless/RegisterEndless.hpp"
#include "frontend/RegisterFrontend.hpp"
#include "garage/RegisterGarage.hpp"
#include "level/RegisterLevel.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/RegisterControls.hpp"
#include "vehicle/RegisterVehicle.hpp"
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
    registerEndless();
}

}  // namespace game
