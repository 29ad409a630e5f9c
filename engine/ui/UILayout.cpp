#include "ui/UILayout.hpp"

#include <algorithm>

#include "ui/Canvas.hpp"
#include "ui/Graphic.hpp"
#include "ui/UIRect.hpp"

namespace engine {

namespace {
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}
}  // namespace

void UILayout::compute(int screenWidth, int screenHeight) {
    nodes_.clear();
    draw_.clear();
    std::vector<Canvas*> canvases;
    for (Component* c : scene_.liveComponents()) {
        auto* canvas = dynamic_cast<Canvas*>(c);
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        SceneObject* parent = canvas->object().parent();
        if (parent && parent->getInParent<Canvas>())
            continue;  // nested canvases lay out with their root
        canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        float s = canvas->scaleFactor(screenWidth, screenHeight);
        UINode root;
        root.rectMin = {0, 0};
        root.rectSize = {screenWidth / s, screenHeight / s};
        root.toScreen = {s, 0, 0, -s, 0, float(screenHeight)};
        root.canvas = canvas;
        visit(canvas->object(), root);
    }
}

void UILayout::visit(SceneObject& object, const UINode& node) {
    const UINode& stored = nodes_[&object] = node;
    for (auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            draw_.push_back({g, &stored});
    UINode inherited = stored;
    if (auto* r = object.get<UIRect>(); r && r->clipChildren) {
        SDL_Rect bounds = stored.screenBounds();
        inherited.clip = stored.clipped ? intersect(stored.clip, bounds) : bounds;
        inherited.clipped = true;
    }
    for (SceneObject* child : object.children())
        if (child->activeSelf() && !child->isDestroyed())
            visit(*child, childNode(*child, inherited));
}

UINode UILayout::childNode(const SceneObject& child, const UINode& parent) const {
    UIRect fill;
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    const UIRect* r = child.get<UIRect>();
    if (!r) r = &fill;
    Vec2 aMin{parent.rectMin.x + parent.rectSize.x * r->anchorMin.x,
              parent.rectMin.y + parent.rectSize.y * r->anchorMin.y};
    Vec2 aMax{parent.rectMin.x + parent.rectSize.x * r->anchorMax.x,
              parent.rectMin.y + parent.rectSize.y * r->anchorMax.y};
    Vec2 size = aMax - aMin + r->sizeDelta;
    Vec2 pivotAt{lerp(aMin.x, aMax.x, r->pivot.x) + r->anchoredPosition.x,
                 lerp(aMin.y, aMax.y, r->pivot.y) + r->anchoredPosition.y};
    Quat q = child.localRotation();
    Vec3 s = child.localScale();
    Vec3 ax = q.rotate({1, 0, 0}), ay = q.rotate({0, 1, 0});
    Affine2 toParent{ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, pivotAt.x, pivotAt.y};
    UINode n = parent;
    n.rectSize = size;
    n.rectMin = {-size.x * r->pivot.x, -size.y * r->pivot.y};
    n.toScreen = parent.toScreen * toParent;
    return n;
}

const UINode* UILayout::node(const SceneObject* object) const {
    auto it = nodes_.find(object);
    return it == nodes_.end() ? nullptr : &it->second;
}

SceneObject* UILayout::hitTest(Vec2 screen) const {
    for (auto it = draw_.rbegin(); it != draw_.rend(); ++it)
        if (it->graphic->raycastTarget && it->node->contains(screen)) return &it->graphic->object();
    return nullptr;
}

}  // namespace engine
