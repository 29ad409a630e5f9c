#include "garage/MotoSelect.hpp"

#include "core/SceneObject.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Button.hpp"

namespace game {

void MotoSelect::fields(engine::FieldVisitor& v) {
    v("UpgradeButton", UpgradeButton);
    v("PlayButton_Status", PlayButton_Status);
}

void MotoSelect::operations(engine::Operations& ops) {
    ops("SetGarage", [this] { SetGarage(); });
}

void MotoSelect::SetGarage() {
    engine::Store* store = engine::Store::current();
    if (!store || store->getInt(keys::Vehicle) != 0) return;
    // The Jeep is always bought; any other vehicle's pair is set by its selector.
    if (PlayButton_Status.size() > 1) {
        if (PlayButton_Status[0]) PlayButton_Status[0]->setActive(false);
        if (PlayButton_Status[1]) PlayButton_Status[1]->setActive(true);
    }
    if (UpgradeButton) UpgradeButton->interactable = true;
}

}  // namespace game
