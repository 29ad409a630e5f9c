/*
 * Walks a fixed table of static variables spread over the level, vehicle and menu classes, each
 * paired with its report name. The report and the reset hand different lambdas to the same
 * eachSignal, one copying values into JSON and the other overwriting them in place.
 * MotoSelect::Ps_static stays outside the table, so both functions treat it by hand.
 */
#include "state/RaceSignals.hpp"

#include "frontend/MainMenuCanvas.hpp"
#include "garage/MotoSelect.hpp"
#include "level/DemoGameCanvas.hpp"
#include "level/FlipsLogic.hpp"
#include "level/GameCanvas.hpp"
#include "level/GameManeger.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/RayCaster.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

// One table drives both the report and the reset, so a new value cannot be forgotten in one.
template <class Visit>
static void eachSignal(Visit v) {
    v("lose.Lose", lose::Lose);
    v("WinFlag.WIN", WinFlag::WIN);
    v("WinFlag.GoldCollected", WinFlag::GoldCollected);
    v("GasOnTouch.GasOn", GasOnTouch::GasOn);
    v("reverseTouch.Reverse", reverseTouch::Reverse);
    v("BoostPedal.BoostValue", BoostPedal::BoostValue);
    v("BackWheel.BWIsCollided", BackWheel::BWIsCollided);
    v("BackWheel.GroundPS", BackWheel::GroundPS);
    v("BackWheel.FluidsCollided", BackWheel::FluidsCollided);
    v("FrontWheel.FWIsCollided", FrontWheel::FWIsCollided);
    v("RayCaster.Distance", RayCaster::Distance);
    v("FrontWheelRaycaster.FrontWheelDistance", FrontWheelRaycaster::FrontWheelDistance);
    v("GameManeger.Flip", GameManeger::Flip);
    v("FlipsLogic.ForntFlipsCount", FlipsLogic::ForntFlipsCount);
    v("FlipsLogic.BackFlipsCount", FlipsLogic::BackFlipsCount);
    v("GameCanvas.Mute_SE", GameCanvas::Mute_SE);
    v("GameCanvas.Mute_Music", GameCanvas::Mute_Music);
    v("DemoGameCanvas.Mute_SE", DemoGameCanvas::Mute_SE);
    v("DemoGameCanvas.Mute_Music", DemoGameCanvas::Mute_Music);
    v("MainMenuCanvas.looseCounter", MainMenuCanvas::looseCounter);
    v("MainMenuCanvas.RateUsCounter", MainMenuCanvas::RateUsCounter);
    v("MainMenuCanvas.ScrollBarValue", MainMenuCanvas::ScrollBarValue);
}

nlohmann::json raceSignalsJson() {
    nlohmann::json out = nlohmann::json::object();
    eachSignal([&out](const char* name, auto& value) { out[name] = value; });
    // Only the number of entries is reported, not the entries themselves.
    out["MotoSelect.Ps_static"] = MotoSelect::Ps_static.size();
    return out;
}

void resetRaceSignals() {
    // decltype(value) is a reference here, so decay_t strips it before a fresh value of the plain
    // type is made. BackWheel.GroundPS therefore becomes false, as at its declaration, and not the
    // true that BackWheel::start gives it.
    eachSignal([](const char*, auto& value) { value = std::decay_t<decltype(value)>{}; });
    MotoSelect::Ps_static.clear();
}

}  // namespace game
