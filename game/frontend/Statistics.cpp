/*
 * Copies the stored totals onto the panel's labels. Time and top speed are stored as floats and
 * pass through wholeNumber, so 12.5 minutes reads as 12; the flip and attempt counts are integers
 * and are shown as they are.
 */
#include "frontend/Statistics.hpp"

#include <string>

#include "frontend/MenuFigures.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

namespace {
void set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void Statistics::fields(engine::FieldVisitor& v) {
    v("TimeSpent", TimeSpent);
    v("FrontFlipsCount", FrontFlipsCount);
    v("BackFlipsCount", BackFlipsCount);
    v("MaxSpeedReached", MaxSpeedReached);
    v("Attempts", Attempts);
}

void Statistics::start() {
    engine::Store* store = engine::Store::current();
    // Without a store the labels keep whatever text the scene gave them.
    if (!store) return;
    set(TimeSpent,
        engine::trn("%d mins", "%d mins", wholeNumber(store->getFloat(keys::TimeSpent))));
    set(FrontFlipsCount, std::to_string(store->getInt(keys::FrontFlipCount)));
    set(BackFlipsCount, std::to_string(store->getInt(keys::BackFlipCount)));
    set(MaxSpeedReached,
        engine::trf("%d Km/H", std::to_string(wholeNumber(store->getFloat(keys::MaxSpeed)))));
    set(Attempts, std::to_string(store->getInt(keys::Attempts)));
}

}  // namespace game
