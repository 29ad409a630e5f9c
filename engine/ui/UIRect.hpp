#pragma once
// Where a UI element sits in its parent's rectangle, in canvas reference units with y up.
// Anchors are fractions of the parent's rectangle; equal anchors pin the element to a point (its
// size is sizeDelta), spread anchors stretch it (sizeDelta is then added to the anchored span).
// The pivot (0..1 of the element) is placed at the anchor point plus anchoredPosition; the
// object's local rotation and scale turn and scale the element about its pivot.
// Scene fields: "anchorMin", "anchorMax", "pivot" (all = [0.5, 0.5]), "anchoredPosition" (= [0,
// 0]), "sizeDelta" (= [100, 100]), "clipChildren" (= false: children are cut to this rectangle). An
// object of a canvas without a UIRect fills its parent.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class UIRect : public Component {
    TT_COMPONENT(UIRect)
  public:
    void fields(FieldVisitor& v) override;

    // Pins the element to one anchor point of the parent.
    void setAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    bool clipChildren = false;
};

}  // namespace engine
