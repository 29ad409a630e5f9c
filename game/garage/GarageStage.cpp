/*
 * Projects each card's screen rectangle into the world and moves the card's object there, once at
 * start and then every late update. Without a main camera nothing moves.
 */
#include "garage/GarageStage.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/Screen.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/UILayout.hpp"

namespace game {

// Before the first physics step of an opened garage: the bodies must not start where the scene
// file left them.
void GarageStage::start() {
    place();
}

void GarageStage::lateUpdate() {
    place();
}

void GarageStage::place() {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    auto& layout = scene().service<engine::UILayout>();
    // Computed before any node is read, so the centres and corners below belong to the current
    // screen size.
    layout.compute(engine::Screen::width, engine::Screen::height);
    for (engine::SceneObject* card : object().children()) {
        // An inactive card is skipped and keeps its last placement.
        const engine::UINode* node = card->activeSelf() ? layout.node(card) : nullptr;
        if (!node) continue;
        const engine::Vec2 centre = camera->screenToWorld(node->screenCenter());
        const engine::Vec3 now = card->position();
        // Written only when x or y differs; the card's own depth is kept.
        if (now.x != centre.x || now.y != centre.y) card->setPosition({centre.x, centre.y, now.z});
        if (auto* backdrop = card->get<engine::SpriteRenderer>()) {
            const engine::Vec2 a = camera->screenToWorld(node->screenCorner(0));
            const engine::Vec2 b = camera->screenToWorld(node->screenCorner(2));
            backdrop->size = {std::abs(b.x - a.x), std::abs(b.y - a.y)};
        }
    }
}

}  // namespace game
