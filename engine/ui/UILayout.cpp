/*
 * Turns a scene's canvases into positioned nodes, a back-to-front draw list and hit tests. Work is
 * split in two: findStructure walks the scene and flattens each root canvas's tree into shared
 * lists, while placeTree redoes the arithmetic on every compute. Trees refer to ranges of those
 * lists by index, and the draw list points into nodes_ and hitTest reads it. Results are therefore
 * those of the last compute, and a compute that finds the structure again invalidates node
 * pointers handed out before.
 */
#include "ui/UILayout.hpp"

#include <algorithm>
#include <typeinfo>

#include "ui/Canvas.hpp"
#include "ui/Graphic.hpp"
#include "ui/UIRect.hpp"

namespace engine {

namespace {
// Disjoint rectangles give a zero-sized one rather than no clip, so children scrolled fully out of
// a clipping parent are hidden and cannot be hit.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}
}  // namespace

void UILayout::compute(int screenWidth, int screenHeight) {
    // Must come first: order_ and draw_ hold pointers into trees_ and nodes_, which findStructure
    // refills, so both are rebuilt below on each call.
    if (!structureCurrent()) findStructure();
    order_.clear();
    for (const Tree& tree : trees_) order_.push_back(&tree);
    // Stable, so canvases with equal sortOrder keep the order of trees_: with orders 0, 5, 0 the
    // first and third draw in that order, then the second on top.
    std::stable_sort(order_.begin(), order_.end(), [](const Tree* a, const Tree* b) {
        return a->canvas->sortOrder < b->canvas->sortOrder;
    });
    draw_.clear();
    for (const Tree* tree : order_) {
        placeTree(*tree, screenWidth, screenHeight);
        for (std::size_t i = tree->firstGraphic; i < tree->endGraphic; ++i)
            draw_.push_back({graphics_[i].graphic, &nodes_[graphics_[i].member]});
    }
}

// found_ forces the first search: the seen versions start at 0, which a new scene's counters could
// match.
bool UILayout::structureCurrent() const {
    return found_ && hierarchySeen_ == scene_.hierarchyVersion() &&
           activitySeen_ == scene_.activityVersion();
}

void UILayout::findStructure() {
    trees_.clear();
    members_.clear();
    graphics_.clear();
    memberOf_.clear();
    for (Component* c : scene_.liveComponents()) {
        // A level's thousands of components are passed over by their exact type: Canvas is final,
        // so this is the cast's answer without walking each component's class tree.
        if (typeid(*c) != typeid(Canvas)) continue;
        auto* canvas = static_cast<Canvas*>(c);
        if (!canvas->isActiveAndEnabled()) continue;
        SceneObject* parent = canvas->object().parent();
        if (parent && parent->getInParent<Canvas>())
            continue;  // nested canvases lay out with their root
        // The end indices are only known once addMember has walked the whole tree, so they start
        // at 0 and are filled in after it.
        Tree tree{canvas, members_.size(), 0, graphics_.size(), 0};
        addMember(canvas->object(), -1);
        tree.endMember = members_.size();
        tree.endGraphic = graphics_.size();
        trees_.push_back(tree);
    }
    // Sized only now that the member count is final; compute hands out pointers to these nodes, so
    // they must not grow while it runs.
    nodes_.assign(members_.size(), UINode());
    inherited_.assign(members_.size(), UINode());
    hierarchySeen_ = scene_.hierarchyVersion();
    activitySeen_ = scene_.activityVersion();
    found_ = true;
}

// Adds an object and then its subtree, depth first. A parent thus gets a lower index than its
// children, which placeTree relies on, and its graphics come earlier in the list, so children draw
// over it.
void UILayout::addMember(const SceneObject& object, int parent) {
    const int index = int(members_.size());
    members_.push_back({&object, object.get<UIRect>(), parent});
    memberOf_[&object] = std::size_t(index);
    for (auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            graphics_.push_back({g, std::size_t(index)});
    // Checking the child's own flag is enough, because the walk starts at an active canvas and
    // never enters an inactive object. A skipped child takes its whole subtree with it.
    for (SceneObject* child : object.children())
        if (child->activeSelf() && !child->isDestroyed()) addMember(*child, index);
}

void UILayout::placeTree(const Tree& tree, int screenWidth, int screenHeight) {
    for (std::size_t i = tree.firstMember; i < tree.endMember; ++i) {
        const Member& m = members_[i];
        UINode& node = nodes_[i];
        if (m.parent < 0) {
            // The canvas's own object covers the screen in reference units, and the negative y
            // scale turns y up into screen y down. On a 1920x1080 screen with s = 2 the rectangle
            // is 960x540; y = 0 lands on pixel row 1080 and y = 540 on row 0.
            float s = tree.canvas->scaleFactor(screenWidth, screenHeight);
            node = UINode();
            node.rectMin = {0, 0};
            node.rectSize = {screenWidth / s, screenHeight / s};
            node.toScreen = {s, 0, 0, -s, 0, float(screenHeight)};
            node.canvas = tree.canvas;
        } else {
            node = childNode(m, inherited_[std::size_t(m.parent)]);
        }
        // The clip goes into the copy for the children, not into the node itself, so a clipping
        // element is cut by its ancestors but not by its own rectangle.
        UINode& inherited = inherited_[i] = node;
        if (m.rect && m.rect->clipChildren) {
            SDL_Rect bounds = node.screenBounds();
            inherited.clip = node.clipped ? intersect(node.clip, bounds) : bounds;
            inherited.clipped = true;
        }
    }
}

// Places a child in its parent's frame. In a parent spanning 0 to 400, anchors at 0.5 with
// sizeDelta 100 give a width of 100 with the pivot at 200, so 150 to 250. Anchors 0 and 1 with
// sizeDelta -20 give 380, so 10 to 390.
UINode UILayout::childNode(const Member& child, const UINode& parent) const {
    UIRect fill;
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    const UIRect* r = child.rect ? child.rect : &fill;
    Vec2 aMin{parent.rectMin.x + parent.rectSize.x * r->anchorMin.x,
              parent.rectMin.y + parent.rectSize.y * r->anchorMin.y};
    Vec2 aMax{parent.rectMin.x + parent.rectSize.x * r->anchorMax.x,
              parent.rectMin.y + parent.rectSize.y * r->anchorMax.y};
    Vec2 size = aMax - aMin + r->sizeDelta;
    Vec2 pivotAt{lerp(aMin.x, aMax.x, r->pivot.x) + r->anchoredPosition.x,
                 lerp(aMin.y, aMax.y, r->pivot.y) + r->anchoredPosition.y};
    Quat q = child.object->localRotation();
    Vec3 s = child.object->localScale();
    // Only the x and y of the turned axes are kept, so a rotation out of the screen plane shows as
    // a narrower or shorter element, without perspective.
    Vec3 ax = q.rotate({1, 0, 0}), ay = q.rotate({0, 1, 0});
    Affine2 toParent{ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, pivotAt.x, pivotAt.y};
    // Starting from the parent's inherited node carries over its canvas and clip; only the
    // rectangle and transform are replaced.
    UINode n = parent;
    n.rectSize = size;
    n.rectMin = {-size.x * r->pivot.x, -size.y * r->pivot.y};
    n.toScreen = parent.toScreen * toParent;
    return n;
}

const UINode* UILayout::node(const SceneObject* object) const {
    auto it = memberOf_.find(object);
    return it == memberOf_.end() ? nullptr : &nodes_[it->second];
}

SceneObject* UILayout::hitTest(Vec2 screen) const {
    // Walks the draw list from the end, so what is drawn last is hit first; graphics that are not
    // raycast targets let the point through to those behind.
    for (auto it = draw_.rbegin(); it != draw_.rend(); ++it)
        if (it->graphic->raycastTarget && it->node->contains(screen)) return &it->graphic->object();
    return nullptr;
}

}  // namespace engine
