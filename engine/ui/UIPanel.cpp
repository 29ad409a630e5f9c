#include "ui/UIPanel.hpp"

#include <algorithm>

#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "ui/UIRect.hpp"

namespace engine {

void UIPanel::fields(FieldVisitor& v) {
    v("duration", duration);
    v("offset", offset);
    v("startScale", startScale);
}

void UIPanel::awake() {
    capture();
}

// Whichever of creation and the first showing comes first sees the panel at rest.
void UIPanel::capture() {
    if (captured_) return;
    captured_ = true;
    rect_ = object().get<UIRect>();
    if (rect_) restPosition_ = rect_->anchoredPosition;
    restScale_ = object().localScale();
}

void UIPanel::onEnable() {
    capture();
    elapsed_ = 0;
    place(ease(0, duration));
}

void UIPanel::update() {
    if (!moving()) return;
    elapsed_ += Time::unscaledDeltaTime;
    place(ease(elapsed_, duration));
}

float UIPanel::ease(float t, float d) {
    if (d <= 0 || t >= d) return 1;
    float u = 1 - std::max(0.0f, t) / d;
    return 1 - u * u * u;  // fast out of the gate, settling gently
}

void UIPanel::place(float k) {
    if (rect_) rect_->anchoredPosition = restPosition_ + offset * (1 - k);
    float s = startScale + (1 - startScale) * k;
    object().setLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
}

}  // namespace engine
