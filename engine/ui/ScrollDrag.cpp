/*
 * Turns a horizontal pointer movement inside this object into values for a scroll bar, then lets a
 * spring carry the content to rest. Each update looks for a pressed pointer if it has none,
 * follows the one it holds, or otherwise advances the settling. Once the pointer is no longer
 * held, release picks the resting value from the drag's velocity, and settle starts from that same
 * velocity. Both phases write through setValue, whose lastValue_ shows settle whether something
 * else has moved the bar.
 */
#include "ui/ScrollDrag.hpp"

#include <cmath>
#include <limits>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "render/Screen.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UILayout.hpp"

namespace engine {

namespace {

constexpr float SettleStep = 1.0f / 120;

bool isUnder(const SceneObject* o, const SceneObject& root) {
    // The root counts as under itself, and a null object gives false.
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void ScrollDrag::fields(FieldVisitor& v) {
    v("scrollBar", scrollBar);
    v("snapTargets", snapTargets);
    v("slop", slop);
    v("glide", glide);
    v("stiffness", stiffness);
}

void ScrollDrag::onDisable() {
    pointer_ = NoPointer;
    dragging_ = false;
    settling_ = false;
}

void ScrollDrag::update() {
    if (!scrollBar) return;
    const float dt = Time::unscaledDeltaTime;
    if (pointer_ == NoPointer) pickPointer();
    if (pointer_ != NoPointer)
        follow(dt);
    else if (settling_)
        settle(dt);
}

// A finger or the mouse pressed inside the viewport; keys and pads never drag.
void ScrollDrag::pickPointer() {
    UIInputSystem* input = UIInputSystem::current();
    if (!input) return;
    for (int id : input->heldPointers()) {
        // Key pointers are numbered from KeyPointerBase upwards, so this comparison skips them.
        if (id >= UIInputSystem::KeyPointerBase) continue;
        if (!isUnder(input->pressedObject(id), object())) continue;
        pointer_ = id;
        dragging_ = false;
        grabX_ = input->pressPosition(id).x;
        return;
    }
}

void ScrollDrag::follow(float dt) {
    UIInputSystem* input = UIInputSystem::current();
    if (!input || !input->isHeld(pointer_)) {
        release();
        return;
    }
    const float x = input->pointerPosition(pointer_).x;
    const float perValue = pixelsPerValue();
    if (!dragging_) {
        auto* layout = scene().findService<UILayout>();
        const UINode* node = layout ? layout->node(&object()) : nullptr;
        const float scale = node ? node->toScreen.scaleX() : 1;
        // slop is in reference units and the movement in pixels: 24 at scale 2 allows 48 pixels.
        // Content that cannot scroll never takes over the press.
        if (perValue <= 0 || std::abs(x - grabX_) <= slop * scale) return;
        dragging_ = true;
        settling_ = false;
        input->capture(pointer_);
        // Measured afresh from here, so the content does not jump by the slop distance already
        // travelled.
        grabX_ = x;
        grabValue_ = scrollBar->value;
        velocity_ = 0;
        lastValue_ = scrollBar->value;
    }
    const float before = scrollBar->value;
    // Content follows the pointer, so the value runs against it: at 600 pixels per value, 150
    // pixels to the left add 0.25.
    setValue(grabValue_ - (x - grabX_) / perValue);
    // The release speed, smoothed over the last few frames so one uneven frame does not fling.
    if (dt > 0) velocity_ += ((scrollBar->value - before) / dt - velocity_) * 0.5f;
}

void ScrollDrag::release() {
    const bool dragged = dragging_;
    pointer_ = NoPointer;
    dragging_ = false;
    // A mere tap leaves settling_, target_ and velocity_ as they were, so a settle it interrupted
    // carries on.
    if (!dragged) return;
    // At value 0.4 and velocity 0.8 with glide 0.25, the look-ahead point is 0.6, and the target
    // nearest to it wins. With no usable target, the clamped point itself is the goal.
    const float ahead = scrollBar->value + velocity_ * glide;
    target_ = std::clamp(ahead, 0.0f, 1.0f);
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef& t : snapTargets) {
        if (!t || !t->activeInHierarchy()) continue;
        const float v = valueCentring(*t);
        if (std::abs(v - ahead) < best) best = std::abs(v - ahead), target_ = v;
    }
    settling_ = true;
}

void ScrollDrag::settle(float dt) {
    // Someone else moved the bar (a tap on the bar, the garage opening on a vehicle): theirs wins.
    if (scrollBar->value != lastValue_) {
        settling_ = false;
        return;
    }
    // Critically damped: no overshoot past the card, whatever the speed it starts with. Stepped
    // in short pieces, so a slow frame (a menu drawn at a few frames a second) lands the same.
    const float w = stiffness;
    float x = scrollBar->value;
    // Capping the frame at one second bounds the loop to about 120 steps after a long stall.
    for (float left = std::min(dt, 1.0f); left > 0; left -= SettleStep) {
        const float step = std::min(left, SettleStep);
        // Velocity is updated before position, and the damping of 2w is the critical amount for a
        // pull of w squared. With w 14 and a gap of 0.2 from rest, one full step gives a velocity
        // of about 0.33 and moves x by about 0.0027.
        velocity_ += (w * w * (target_ - x) - 2 * w * velocity_) * step;
        x += velocity_ * step;
    }
    // Both must be small: near the target but still fast, or slow but far away, is not yet at
    // rest.
    if (std::abs(target_ - x) < 1e-4f && std::abs(velocity_) < 1e-3f) {
        x = target_;
        settling_ = false;
    }
    setValue(x);
    // Against an end the bar holds still: nothing left to settle.
    if (scrollBar->value != x) settling_ = false;
}

void ScrollDrag::setValue(float v) {
    scrollBar->setValue(v);
    // Read back rather than copied from v, since the bar clamps and may round to a step; otherwise
    // settle would take that for someone else's change.
    lastValue_ = scrollBar->value;
}

float ScrollDrag::pixelsPerValue() {
    auto* layout = scene().findService<UILayout>();
    SceneObject* content = scrollBar->content.get();
    const UINode* node = layout && content ? layout->node(content) : nullptr;
    // Overflow is in the content's units, so its scale makes it pixels: 600 at scale 1.5 is 900.
    return node ? scrollBar->overflow() * node->toScreen.scaleX() : 0;
}

float ScrollDrag::viewportCentre() {
    auto* layout = scene().findService<UILayout>();
    const UINode* node = layout ? layout->node(&object()) : nullptr;
    return node ? node->screenCenter().x : float(Screen::width) / 2;
}

float ScrollDrag::valueCentring(SceneObject& target) {
    auto* layout = scene().findService<UILayout>();
    const UINode* node = layout ? layout->node(&target) : nullptr;
    const float perValue = pixelsPerValue();
    if (!node || perValue <= 0) return scrollBar->value;
    // A target 300 pixels right of the centre, at 900 pixels per value, needs about 0.33 more than
    // the current value.
    const float v = scrollBar->value + (node->screenCenter().x - viewportCentre()) / perValue;
    return std::clamp(v, 0.0f, 1.0f);
}

SceneObject* ScrollDrag::centred() {
    auto* layout = scene().findService<UILayout>();
    SceneObject* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    const float centre = viewportCentre();
    for (const ObjectRef& t : snapTargets) {
        const UINode* node =
            t && t->activeInHierarchy() && layout ? layout->node(t.get()) : nullptr;
        if (!node) continue;
        // Compares distances on screen, not bar values, because targets near an end can share the
        // same clamped value.
        const float d = std::abs(node->screenCenter().x - centre);
        if (d < nearest) nearest = d, best = t.get();
    }
    return best;
}

}  // namespace engine
