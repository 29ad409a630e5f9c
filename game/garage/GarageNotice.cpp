/*
 * Shows a refused purchase for a short time and then hides itself through a delayed call to Hide,
 * the same operation the scene can trigger directly.
 */
#include "garage/GarageNotice.hpp"

#include <algorithm>

#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "fx/AnimationPlayer.hpp"
#include "garage/GarageMenu.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

void GarageNotice::fields(engine::FieldVisitor& v) {
    v("Label", Label);
    v("Offer", Offer);
    v("Locked_AS", Locked_AS);
    v("Seconds", Seconds);
    v("Shake", Shake);
}

void GarageNotice::operations(engine::Operations& ops) {
    ops("Hide", [this] { Hide(); });
}

void GarageNotice::update() {
    if (Locked_AS) Locked_AS->setMute(signals::GameCanvas.Mute_SE);
}

// A price of 1500 with 300 gold gives 1200. A negative balance counts as 0, the result is never
// below 1, and the subtraction is done in long long so that it cannot overflow an int.
std::string GarageNotice::message(int price, int gold) {
    const long long missing = std::max(1LL, (long long)price - (long long)std::max(0, gold));
    return engine::trn("Need %d more gold", "Need %d more gold", missing);
}

void GarageNotice::NotEnoughGold(int price, engine::SceneObject* pressed) {
    engine::Store* store = engine::Store::current();
    const int gold = store ? store->getInt(keys::GoldCount) : 0;
    if (Label) Label->text = message(price, gold);
    engine::SceneObject* camera = scene().findWithTag("MainCamera");
    // The menu is looked for on the object tagged MainCamera; if none is found there, the offer
    // stays hidden.
    const GarageMenu* menu = camera ? camera->get<GarageMenu>() : nullptr;
    if (Offer) Offer->setActive(menu && menu->rewardOffered());
    object().setActive(true);
    if (Locked_AS) Locked_AS->play();
    if (auto* shake = pressed ? pressed->get<engine::AnimationPlayer>() : nullptr)
        shake->play(Shake);
    // Drops the earlier countdown so that each refusal gets its full time: with 2 seconds, a
    // second refusal at 1.5 hides at 3.5, not at 2.
    cancelInvoke();
    invoke("Hide", Seconds);
}

void GarageNotice::Hide() {
    cancelInvoke();
    object().setActive(false);
}

}  // namespace game
