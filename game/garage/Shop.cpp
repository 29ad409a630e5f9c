#include "garage/Shop.hpp"

#include "audio/AudioSource.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "garage/GarageNotice.hpp"
#include "garage/GarageRules.hpp"
#include "garage/MotoSelect.hpp"
#include "garage/Purchase.hpp"
#include "platform/Platform.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Button.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {
namespace {

// The gift's store key is fixed here, so sharing gives the Trucktor whichever card runs the
// operation.
constexpr const char* TrucktorKey = "Trucktor";

}  // namespace

void Shop::fields(engine::FieldVisitor& v) {
    v("MainMenu_Canvas", MainMenu_Canvas);
    v("Moto_Select", Moto_Select);
    v("AS", AS);
    v("UpgradeButton", UpgradeButton);
    v("Notice", Notice);
}

void Shop::operations(engine::Operations& ops) {
    ops("Unlock", [this] { Unlock(); });
    ops("ShareGameAndUnlockTrucktor", [this] { ShareGameAndUnlockTrucktor(); });
}

// Every vehicle never bought reads 20000 from here on, and the overlay mirrors the code.
void Shop::start() {
    engine::Store* store = engine::Store::current();
    if (!store) return;
    const bool bought = isUnlocked(code());
    if (!bought) store->setInt(object().name, LockedCode);
    if (engine::SceneObject* overlay = lockOverlay()) overlay->setActive(!bought);
    showPlayStatus();
}

void Shop::update() {
    if (AS) AS->setMute(signals::GameCanvas.Mute_SE);
}

// A vehicle bought while selected is ready to drive at once: its play control and upgrade button
// follow the purchase.
void Shop::Unlock() {
    if (AS) AS->play();
    engine::Store* store = engine::Store::current();
    if (!store) return;
    engine::SceneObject* overlay = lockOverlay();
    engine::SceneObject* label = overlay ? overlay->child(1) : nullptr;
    auto* text = label ? label->get<engine::Text>() : nullptr;
    const std::optional<int> price = text ? garage::parsePrice(text->text) : std::nullopt;
    if (!price) {
        engine::log("Shop: card " + object().name + ": the price label " +
                    (text ? "'" + text->text + "' is not a whole number of gold"
                          : "(child 1 of the lock overlay) is missing") +
                    "; nothing bought");
        return;
    }
    const garage::Purchase result = garage::buyVehicle(*store, object().name, *price);
    if (result == garage::Purchase::NotEnoughGold && Notice)
        Notice->NotEnoughGold(*price, overlay ? overlay->find(object().name + "Buy") : nullptr);
    if (result != garage::Purchase::Bought) return;
    if (MainMenu_Canvas) MainMenu_Canvas->Gold();
    if (overlay) overlay->setActive(false);
    showPlayStatus();
}

// The Trucktor is the player's before the share sheet opens, whether or not anything is shared.
void Shop::ShareGameAndUnlockTrucktor() {
    if (engine::Store* store = engine::Store::current()) garage::giveVehicle(*store, TrucktorKey);
    if (engine::SceneObject* overlay = lockOverlay()) overlay->setActive(false);
    showPlayStatus();
    engine::platform::share(engine::untranslated("Share Via"),
                            engine::platform::storePageAddress());
}

// The lock overlay, and for the selected vehicle the play control and upgrade button, as the
// stored code has them now.
void Shop::Refresh() {
    if (engine::SceneObject* overlay = lockOverlay()) overlay->setActive(!isUnlocked(code()));
    showPlayStatus();
}

void Shop::showPlayStatus() const {
    if (!selected()) return;
    static const std::vector<engine::ObjectRef> none;
    MotoSelect::showPlayStatus(Moto_Select ? Moto_Select->PlayButton_Status : none, UpgradeButton,
                               isUnlocked(code()));
}

engine::SceneObject* Shop::lockOverlay() const {
    return object().child(1);
}

int Shop::code() const {
    engine::Store* store = engine::Store::current();
    return store ? store->getInt(object().name) : 0;
}

bool Shop::selected() const {
    engine::Store* store = engine::Store::current();
    // The stored choice is a position among siblings, so reordering the cards in the scene changes
    // which card counts as selected.
    return store && store->getInt(keys::Vehicle) == object().siblingIndex();
}

}  // namespace game
