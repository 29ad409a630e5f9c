/*
 * Moves a frame onto the stored vehicle's card and pulses its image. Each late update reads the
 * selection again, so a change needs no notification. If the card or either rectangle is missing,
 * the frame stays as it was.
 */
#include "garage/CardHighlight.hpp"

#include <cmath>

#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Image.hpp"
#include "ui/UIRect.hpp"

namespace game {

void CardHighlight::fields(engine::FieldVisitor& v) {
    v("margin", margin);
    v("pulse", pulse);
}

void CardHighlight::lateUpdate() {
    engine::Store* store = engine::Store::current();
    engine::SceneObject* cards = object().parent();
    const int v = store ? store->getInt(keys::Vehicle) : 0;
    engine::SceneObject* card = cards && v >= 0 && v < int(keys::VehicleKeys.size())
                                    ? cards->child(std::size_t(v))
                                    : nullptr;
    auto* own = object().get<engine::UIRect>();
    auto* target = card ? card->get<engine::UIRect>() : nullptr;
    if (!own || !target) return;
    own->anchoredPosition = target->anchoredPosition;
    // Both sides count: a margin of 14 adds 28 to each axis.
    own->sizeDelta = target->sizeDelta + engine::Vec2(2 * margin, 2 * margin);
    // The wave stays within 0..1, so alpha runs from 0.65 to 1.
    const float wave = 0.5f + 0.5f * std::sin(float(engine::Time::time) * pulse * 6.2831853f);
    if (auto* image = object().get<engine::Image>()) image->color.a = 0.65f + 0.35f * wave;
}

}  // namespace game
