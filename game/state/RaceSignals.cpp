/*
 * Reports the shared race signals as JSON and sets them back to empty values. Both go through
 * eachSignal(), which hands a visitor each name with a reference to the live value, so the visitor
 * can read it or write it. MotoSelect.Ps_static is not in that table, so both functions handle it
 * on their own.
 */
#include "state/RaceSignals.hpp"

namespace game {

// One table drives both the report and the reset, so a new value cannot be forgotten in one.
template <class Visit>
static void eachSignal(Visit v) {
    v("lose.Lose", signals::lose.Lose);
    v("WinFlag.WIN", signals::WinFlag.WIN);
    v("WinFlag.GoldCollected", signals::WinFlag.GoldCollected);
    v("GasOnTouch.GasOn", signals::GasOnTouch.GasOn);
    v("reverseTouch.Reverse", signals::reverseTouch.Reverse);
    v("BoostPedal.BoostValue", signals::BoostPedal.BoostValue);
    v("BackWheel.BWIsCollided", signals::BackWheel.BWIsCollided);
    v("BackWheel.GroundPS", signals::BackWheel.GroundPS);
    v("BackWheel.FluidsCollided", signals::BackWheel.FluidsCollided);
    v("FrontWheel.FWIsCollided", signals::FrontWheel.FWIsCollided);
    v("RayCaster.Distance", signals::RayCaster.Distance);
    v("FrontWheelRaycaster.FrontWheelDistance", signals::FrontWheelRaycaster.FrontWheelDistance);
    v("GameManeger.Flip", signals::GameManeger.Flip);
    v("FlipsLogic.ForntFlipsCount", signals::FlipsLogic.ForntFlipsCount);
    v("FlipsLogic.BackFlipsCount", signals::FlipsLogic.BackFlipsCount);
    v("GameCanvas.Mute_SE", signals::GameCanvas.Mute_SE);
    v("GameCanvas.Mute_Music", signals::GameCanvas.Mute_Music);
    v("DemoGameCanvas.Mute_SE", signals::DemoGameCanvas.Mute_SE);
    v("DemoGameCanvas.Mute_Music", signals::DemoGameCanvas.Mute_Music);
    v("MainMenuCanvas.looseCounter", signals::MainMenuCanvas.looseCounter);
    v("MainMenuCanvas.RateUsCounter", signals::MainMenuCanvas.RateUsCounter);
    v("MainMenuCanvas.ScrollBarValue", signals::MainMenuCanvas.ScrollBarValue);
}

nlohmann::json raceSignalsJson() {
    nlohmann::json out = nlohmann::json::object();
    eachSignal([&out](const char* name, auto& value) { out[name] = value; });
    // Only the number of entries is reported, not the entries themselves.
    out["MotoSelect.Ps_static"] = signals::MotoSelect.Ps_static.size();
    return out;
}

void resetRaceSignals() {
    // Each value becomes its type's empty value, whatever it was first initialised with: false for
    // Lose, 0 for GoldCollected. The advert counters and the mute settings are reset along with
    // the run's own values.
    eachSignal([](const char*, auto& value) { value = std::decay_t<decltype(value)>{}; });
    signals::MotoSelect.Ps_static.clear();
}

}  // namespace game
