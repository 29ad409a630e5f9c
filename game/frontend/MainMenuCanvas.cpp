#include "frontend/MainMenuCanvas.hpp"

#include "ads/AdvertScript.hpp"
#include "audio/Audio.hpp"
#include "core/Engine.hpp"
#include "core/Time.hpp"
#include "level/MainCamera.hpp"
#include "platform/Platform.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Text.hpp"

namespace game {

void MainMenuCanvas::fields(engine::FieldVisitor& v) {
    v("CurrentGold", CurrentGold);
}

void MainMenuCanvas::operations(engine::Operations& ops) {
    ops("Gold", [this] { Gold(); });
    ops("LoadF0", [this] { LoadF0(); });
}

void MainMenuCanvas::start() {
    engine::Time::timeScale = 1;
    engine::Audio::setPaused(false);
    Gold();
    ScrollBarValue = {0, 0.071f, 0.175f, 0.272f, 0.384f, 0.507f, 0.618f, 0.741f, 0.857f, 1};
}

void MainMenuCanvas::Gold() {
    engine::Store* store = engine::Store::current();
    if (!store) return;
    if (store->getInt(keys::FirstLaunch) == 0) {
        // A save that lost only this flag, or holds it as something unreadable, keeps its gold and
        // vehicles: only the keys that are missing are set up, so a fresh save gets all of them.
        auto missing = [store](const char* key) { return !store->findInt(key); };
        if (missing(keys::GoldCount)) store->setInt(keys::GoldCount, 0);
        if (missing(keys::VehicleKeys[0])) store->setInt(keys::VehicleKeys[0], BoughtCode);
        if (missing(keys::VehicleKeys[1])) store->setInt(keys::VehicleKeys[1], LockedCode);
        if (!store->findString(keys::Date))
            store->setString(keys::Date, engine::platform::shortDate());
        store->setInt(keys::FirstLaunch, 1);
    }
    if (CurrentGold) CurrentGold->text = std::to_string(store->getInt(keys::GoldCount));
}

void MainMenuCanvas::LoadF0() {
    if (AdvertScript* ads = maincamera::advertScript(scene())) ads->Destroy_Baner();
    engine::Store* store = engine::Store::current();
    if (store && store->getInt(keys::LearnedToPlay) == 0) store->setInt(keys::LearnedToPlay, 1);
    engine::Engine::current()->loadScene("F0");
}

}  // namespace game
