/*
 * Turns entries into the sensor's trigger into counted flips. Each frame the sensor moves to the
 * back wheel, notes where the canvas is for the popup, and releases the latch GameManeger::Flip
 * when the vehicle is near level. An entry that passes the checks takes its direction from the
 * body's spin, and countFlip() then raises the stored counter, adds the gold and sets the latch,
 * which blocks further flips until it is released.
 */
#include "level/FlipsEffect.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/GameManeger.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Store.hpp"
#include "state/Counter.hpp"
#include "state/Gold.hpp"
#include "state/StoreKeys.hpp"
#include "ui/UIRect.hpp"

namespace game {

namespace {

constexpr float PopupSeconds = 1.5f;
const engine::Vec2 PopupPosition{-140, 0};

}  // namespace

void FlipsEffect::fields(engine::FieldVisitor& v) {
    v("FrontFlipEffect", FrontFlipEffect);
    v("BackFlipEffect", BackFlipEffect);
}

void FlipsEffect::update() {
    if (engine::SceneObject* canvas = scene().findWithTag("GameCanvas")) {
        engine::Vec3 p = canvas->position();
        lOCATION = {p.x, p.y, 0};
    }
    followBackWheel();
    clearLatchWhenLevel();
}

void FlipsEffect::followBackWheel() {
    if (engine::SceneObject* wheel = scene().findWithTag("BackWheel"))
        object().setPosition(wheel->position());
}

void FlipsEffect::clearLatchWhenLevel() {
    engine::SceneObject* front = scene().findWithTag("FrontWheel");
    if (!front || !front->parent()) return;
    float angle = front->parent()->eulerZ();
    // The bounds are exclusive: 5 degrees releases the latch, exactly 0 or 10 does not.
    if (angle > 0 && angle < 10) GameManeger::Flip = false;
}

void FlipsEffect::onTriggerEnter(const engine::Collision& c) {
    if (lose::Lose || WinFlag::WIN) return;
    if (object().name != "BackWheelCollider" || !c.other || c.other->tag != "FrontWheel") return;
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    engine::SceneObject* body = wheel ? wheel->parent() : nullptr;
    auto* rb = body ? body->get<engine::RigidBody>() : nullptr;
    if (!rb) return;
    float spin = rb->angularVelocity();
    // Without spin there is no telling front from back, so nothing counts.
    if (spin == 0 || GameManeger::Flip) return;
    flipCounting();
    // A spin of -3 is a front flip, a spin of 3 a back flip.
    countFlip(spin < 0);
}

void FlipsEffect::countFlip(bool front) {
    const engine::TemplateRef& popupTemplate = front ? FrontFlipEffect : BackFlipEffect;
    // Without a popup the flip still counts and pays.
    engine::SceneObject* popup =
        popupTemplate.empty() ? nullptr : scene().instantiate(popupTemplate.name, lOCATION);
    if (engine::Store* store = engine::Store::current()) {
        const char* key = front ? keys::FrontFlipCount : keys::BackFlipCount;
        countOne(*store, key);
    }
    if (popup) {
        popup->setParent(scene().findWithTag("GameCanvas"), true);
        // Scale and anchored position are relative to the parent, so they are set after it.
        popup->setLocalScale({1, 1, 1});
        if (auto* rect = popup->get<engine::UIRect>()) rect->anchoredPosition = PopupPosition;
    }
    // The LL suffix widens the sum, so it cannot overflow an int before clampGold() sees it.
    WinFlag::GoldCollected = clampGold(WinFlag::GoldCollected + 25LL);
    if (popup) scene().destroy(popup, PopupSeconds);
    GameManeger::Flip = true;
}

}  // namespace game
