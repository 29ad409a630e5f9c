/*
 * Reflects each pedal control about the middle of its parent when the left-handed setting is on.
 */
#include "level/PedalSides.hpp"

#include "core/SceneObject.hpp"
#include "platform/PlayerSettings.hpp"
#include "ui/UIRect.hpp"

namespace game {

void PedalSides::awake() {
    if (engine::PlayerSettings::current().leftHanded) mirror(object());
}

void PedalSides::mirror(engine::SceneObject& pedals) {
    for (engine::SceneObject* child : pedals.children()) {
        auto* r = child ? child->get<engine::UIRect>() : nullptr;
        if (!r) continue;
        // Saved because anchorMin.x is overwritten next. Anchors 0.1 and 0.3 become 0.7 and 0.9,
        // so the minimum stays below the maximum.
        const float minX = r->anchorMin.x;
        r->anchorMin.x = 1 - r->anchorMax.x;
        r->anchorMax.x = 1 - minX;
        r->pivot.x = 1 - r->pivot.x;
        r->anchoredPosition.x = -r->anchoredPosition.x;
    }
}

}  // namespace game
