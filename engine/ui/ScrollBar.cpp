/*
 * Keeps a 0..1 value in step with the anchors of a handle and the position of a content rectangle.
 * A press runs from onPointerDown to dragTo, which turns the screen point into a value, and update
 * repeats that while the pointer is held. lateUpdate measures the content against its parent and
 * then places both rectangles, so a value changed through setValue alone shows from that pass on.
 * start has to record the content's resting position before the first placement, because later
 * offsets are counted from it.
 */
#include "ui/ScrollBar.hpp"

#include <algorithm>
#include <cmath>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Scene.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UILayout.hpp"
#include "ui/UIRect.hpp"

namespace engine {

namespace {
// Pointer ids can be negative (the mouse is -1), so the idle mark lies far below that.
// dragPointer_ starts with the same number in the header, and the two must stay equal.
constexpr int NotDragging = -1000000;
float along(Vec2 v, ScrollBar::Direction d) {
    return d == ScrollBar::Direction::Horizontal ? v.x : v.y;
}
}  // namespace

void ScrollBar::fields(FieldVisitor& v) {
    v("value", value);
    // Seeded with the current direction, so a visitor that leaves the string alone changes
    // nothing.
    std::string dir = direction == Direction::Horizontal ? "horizontal" : "vertical";
    v("direction", dir);
    if (dir != "horizontal" && dir != "vertical")
        throw ContentError("ScrollBar.direction: '" + excerpt(dir) +
                           "' is not horizontal or vertical");
    direction = dir == "horizontal" ? Direction::Horizontal : Direction::Vertical;
    v("handle", handle);
    v("content", content);
    v("size", size);
    v("numberOfSteps", numberOfSteps);
}

void ScrollBar::start() {
    if (content)
        if (auto* r = content->get<UIRect>()) contentHome_ = r->anchoredPosition;
    place();
}

void ScrollBar::setValue(float v) {
    v = clamp01(v);
    // numberOfSteps counts the stops, both ends included: with 5 they lie 0.25 apart, and 0.6
    // becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / float(numberOfSteps - 1);
    if (v == value) return;
    value = v;
    // Looping over a copy lets a listener add another one without invalidating the iteration.
    auto listeners = listeners_;
    for (auto& l : listeners) l(value);
}

void ScrollBar::update() {
    if (dragPointer_ == NotDragging) return;
    UIInputSystem* input = UIInputSystem::current();
    // Ends the drag even if no onPointerUp arrived for this pointer.
    if (!input || !input->isHeld(dragPointer_)) {
        dragPointer_ = NotDragging;
        return;
    }
    dragTo(input->pointerPosition(dragPointer_));
}

void ScrollBar::lateUpdate() {
    measureContent();
    place();
}

void ScrollBar::measureContent() {
    if (!content || !content->parent()) return;
    auto* layout = scene().findService<UILayout>();
    if (!layout) return;
    const UINode* c = layout->node(content.get());
    const UINode* viewport = layout->node(content->parent());
    if (!c || !viewport) return;
    // The content's length is its own rectangle or what its children reach, whichever is longer.
    Affine2 toContent = c->toScreen.inverse();
    float lo = along(c->rectMin, direction), hi = lo + along(c->rectSize, direction);
    for (SceneObject* child : content->children()) {
        const UINode* n = layout->node(child);
        if (!n || !child->activeSelf()) continue;
        // All four corners are tested, because a rotated child can reach furthest with any of
        // them.
        for (int i = 0; i < 4; ++i) {
            float p = along(toContent.apply(n->screenCorner(i)), direction);
            lo = std::min(lo, p), hi = std::max(hi, p);
        }
    }
    float contentScale =
        direction == Direction::Horizontal ? c->toScreen.scaleX() : c->toScreen.scaleY();
    float viewScale = direction == Direction::Horizontal ? viewport->toScreen.scaleX()
                                                         : viewport->toScreen.scaleY();
    // Converted to content units so it compares with the length: 400 units at scale 1 show 200
    // units of content at scale 2.
    float viewLength =
        along(viewport->rectSize, direction) * viewScale / std::max(contentScale, 1e-6f);
    float length = hi - lo;
    overflow_ = std::max(0.0f, length - viewLength);
    // A length of 1000 in a view of 400 gives an overflow of 600 and a size of 0.4. The lower
    // bound keeps a handle visible for very long content.
    size = length > 0 ? std::clamp(viewLength / length, 0.05f, 1.0f) : 1.0f;
}

void ScrollBar::place() {
    float s = clamp01(size);
    if (handle)
        if (auto* r = handle->get<UIRect>()) {
            // Vertical bars read from the top, like the list they scroll.
            float from = (direction == Direction::Horizontal ? value : 1 - value) * (1 - s);
            if (direction == Direction::Horizontal) {
                r->anchorMin = {from, 0};
                r->anchorMax = {from + s, 1};
                // With no offset or extra size along the bar, the anchors alone decide the
                // handle's span; the other axis keeps its own settings.
                r->anchoredPosition.x = 0;
                r->sizeDelta.x = 0;
            } else {
                r->anchorMin = {0, from};
                r->anchorMax = {1, from + s};
                r->anchoredPosition.y = 0;
                r->sizeDelta.y = 0;
            }
        }
    if (content)
        if (auto* r = content->get<UIRect>()) {
            // Value 0 shows the start (left, or top of a vertical list).
            if (direction == Direction::Horizontal)
                r->anchoredPosition.x = contentHome_.x - value * overflow_;
            else
                r->anchoredPosition.y = contentHome_.y + value * overflow_;
        }
}

void ScrollBar::onPointerDown(const PointerEvent& e) {
    dragPointer_ = e.pointerId;
    grab_ = 0;
    auto* layout = scene().findService<UILayout>();
    const UINode* bar = layout ? layout->node(&object()) : nullptr;
    const UINode* h = layout && handle ? layout->node(handle.get()) : nullptr;
    if (bar && h && h->contains(e.screenPosition)) {
        float p = along(h->toScreen.inverse().apply(e.screenPosition), direction);
        float lo = along(h->rectMin, direction), len = along(h->rectSize, direction);
        // Remembers the grabbed spot relative to the handle's middle, so the handle does not jump
        // under the pointer. A press beside the handle leaves 0, which centres the handle on it.
        grab_ = len > 0 ? (p - lo) / len - 0.5f : 0;
    }
    dragTo(e.screenPosition);
}

void ScrollBar::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == dragPointer_) dragPointer_ = NotDragging;
}

void ScrollBar::dragTo(Vec2 screen) {
    auto* layout = scene().findService<UILayout>();
    const UINode* bar = layout ? layout->node(&object()) : nullptr;
    if (!bar) return;
    float p = along(bar->toScreen.inverse().apply(screen), direction);
    float lo = along(bar->rectMin, direction), len = along(bar->rectSize, direction);
    float s = clamp01(size), free = len * (1 - s);
    if (free <= 0) return;
    // On a bar 200 long with size 0.2 and grab_ 0, a pointer 100 from the start puts the handle's
    // start at 80 of 160 free units, so v is 0.5.
    float handleStart = p - lo - (grab_ + 0.5f) * len * s;
    float v = handleStart / free;
    setValue(direction == Direction::Horizontal ? v : 1 - v);
    place();
}

}  // namespace engine
