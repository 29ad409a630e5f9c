/*
 * Creates the dust effect at the back wheel, and does nothing without a tagged wheel or a
 * template.
 */
#include "level/WheelDust.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "physics/CircleCollider.hpp"

namespace game {

void attachWheelDust(engine::Scene& scene, const std::string& dustTemplate) {
    engine::SceneObject* backWheel = scene.findWithTag("BackWheel");
    if (!backWheel || dustTemplate.empty()) return;
    auto* circle = backWheel->get<engine::CircleCollider>();
    float r = circle ? circle->radius() : 0;
    engine::SceneObject* effect = scene.instantiate(dustTemplate, backWheel->position());
    if (!effect) return;
    // The wheel is the parent only while the offset is set, so that one radius down counts from
    // its centre.
    effect->setParent(backWheel, true);
    effect->setLocalPosition({0, -r, 0});
    engine::SceneObject* body = backWheel->parent();
    effect->setParent(body, true);
    // The count already includes the effect: with 4 children its index is 3.
    if (body) effect->setSiblingIndex(static_cast<int>(body->childCount()) - 1);
}

}  // namespace game
